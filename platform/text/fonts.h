#pragma once
// The Noto faces the text renderer sets each script in, opened once per pixel size
// and kept for the run. Files come from Debian's fonts-noto-core and fonts-noto-cjk,
// with DejaVu as the last resort for Latin and Cyrillic.
#include <SDL2/SDL_ttf.h>

#include <string>

namespace plat::fonts {

enum class Face { Latin, Arabic, Hebrew, Devanagari, Thai, CjkJp, CjkKr, CjkSc };
constexpr int kFaceCount = 8;

// The face's font at `size` pixels, bold or regular (a missing bold file gives the
// regular one made bold); nullptr when no file of the face opens.
TTF_Font* font(Face face, int size, bool bold);
// The family name of an open font ("Noto Sans CJK JP").
std::string family(TTF_Font* font);
bool has_glyph(TTF_Font* font, char32_t c);

}  // namespace plat::fonts
