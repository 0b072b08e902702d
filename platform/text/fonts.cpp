/*
 * Finds the font for a script face by trying an ordered list of installed files and keeping the
 * first that opens. font() is the way in: it starts SDL_ttf on demand, then looks in a map keyed
 * by face, size and boldness, and only a miss goes through open_face() to the disk. Collection
 * files need a further step, face_index(), which turns a family name into the index SDL_ttf wants.
 * The returned fonts are shared by all callers, so none may close one, and a script or direction
 * set on it stays for the next user.
 */
#include "platform/text/fonts.h"

#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace plat::fonts {

namespace {

constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/";
constexpr const char* kNotoCjk = "/usr/share/fonts/opentype/noto/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

struct Candidate {
  std::string regular, bold;
  std::string family;  // a collection's face by family name; "" for single-face files
};

// The order is the order of preference, and each sans face stands before its serif.
std::vector<Candidate> candidates(Face f) {
  const std::string n = kNoto, c = kNotoCjk, d = kDejaVu;
  auto pair = [&](const std::string& dir, const std::string& stem) {
    return Candidate{dir + stem + "-Regular.ttf", dir + stem + "-Bold.ttf", ""};
  };
  auto cjk = [&](const std::string& fam) {
    return std::vector<Candidate>{
        {c + "NotoSansCJK-Regular.ttc", c + "NotoSansCJK-Bold.ttc", "Noto Sans CJK " + fam},
        {c + "NotoSerifCJK-Regular.ttc", c + "NotoSerifCJK-Bold.ttc", "Noto Serif CJK " + fam},
    };
  };
  switch (f) {
    case Face::Latin:
      return {pair(n, "NotoSans"), {d + "DejaVuSans.ttf", d + "DejaVuSans-Bold.ttf", ""}};
    case Face::Arabic:
      return {pair(n, "NotoSansArabic"), pair(n, "NotoNaskhArabic"), pair(n, "NotoKufiArabic")};
    case Face::Hebrew:
      return {pair(n, "NotoSansHebrew"), pair(n, "NotoSerifHebrew")};
    case Face::Devanagari:
      return {pair(n, "NotoSansDevanagari"), pair(n, "NotoSerifDevanagari")};
    case Face::Thai:
      return {pair(n, "NotoSansThai"), pair(n, "NotoLoopedThai"), pair(n, "NotoSerifThai")};
    case Face::CjkJp:
      return cjk("JP");
    case Face::CjkKr:
      return cjk("KR");
    case Face::CjkSc:
      return cjk("SC");
  }
  return {};
}

// The index of the face named `family` in a font collection; -1 when it has none.
long face_index(const std::string& path, const std::string& fam) {
  static std::map<std::pair<std::string, std::string>, long> known;
  auto key = std::make_pair(path, fam);
  if (auto it = known.find(key); it != known.end()) return it->second;
  long found = -1;
  // Opening past the last face fails and ends the search; 32 only bounds it. Just the name is
  // read, so the size 12 has no bearing on the result.
  for (long i = 0; i < 32 && found < 0; ++i) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, i);
    if (!f) break;
    const char* name = TTF_FontFaceFamilyName(f);
    if (name && fam == name) found = i;
    TTF_CloseFont(f);
  }
  // A failed search is remembered too, as -1, so the collection is not opened again for it.
  known[key] = found;
  return found;
}

TTF_Font* open(const Candidate& cand, const std::string& path, int size) {
  if (!std::filesystem::exists(path)) return nullptr;
  long index = 0;
  if (!cand.family.empty()) {
    index = face_index(path, cand.family);
    if (index < 0) return nullptr;
  }
  return TTF_OpenFontIndex(path.c_str(), size, index);
}

TTF_Font* open_face(Face face, int size, bool bold) {
  for (const Candidate& cand : candidates(face)) {
    // Bold and regular are tried within one candidate before the next: a first choice without a
    // bold file is emboldened rather than passed over for a second choice with a real one.
    if (bold) {
      if (TTF_Font* f = open(cand, cand.bold, size)) return f;
    }
    if (TTF_Font* f = open(cand, cand.regular, size)) {
      if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      return f;
    }
  }
  return nullptr;
}

}  // namespace

TTF_Font* font(Face face, int size, bool bold) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  // Kept open for the run: a handful of faces at the few sizes the game uses.
  static std::map<std::tuple<int, int, bool>, TTF_Font*> open_fonts;
  auto key = std::make_tuple(static_cast<int>(face), size, bold);
  auto it = open_fonts.find(key);
  // A null result is stored like any other, so a face that would not open is not tried again at
  // this size and weight. A failed TTF_Init returns earlier and is not stored.
  if (it == open_fonts.end()) it = open_fonts.emplace(key, open_face(face, size, bold)).first;
  return it->second;
}

std::string family(TTF_Font* font) {
  const char* name = font ? TTF_FontFaceFamilyName(font) : nullptr;
  return name ? name : "";
}

bool has_glyph(TTF_Font* font, char32_t c) { return font && TTF_GlyphIsProvided32(font, c) != 0; }

}  // namespace plat::fonts
