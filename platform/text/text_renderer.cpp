/*
 * Turns a UTF-8 text into an RGBA picture, white with an optional dark outline, and on request
 * saves it as a PNG. The work happens once, in TextRenderer::layout(), which the size, run and
 * make() calls all trigger first. It decodes the text and splits it into paragraphs; Layout gives
 * each character a face and a bidi level and wraps the result into lines of runs. The runs are
 * drawn into a one-byte-per-pixel alpha mask, from which outline and colours are then made. Fonts
 * are shared between runs, so prepare() has to come right before a run is measured or drawn.
 */
#include "platform/text/text_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "platform/text/fonts.h"

namespace plat {

namespace {

using fonts::Face;

constexpr int kMaxSize = 400;
// A wider or taller image is cut: no text of the game comes near it.
constexpr int kMaxSide = 4096;
// Grey level of the outline, used for red, green and blue alike.
constexpr unsigned char kOutlineGrey = 0x1A;

std::vector<char32_t> decode_utf8(const std::string& s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // Number of continuation bytes the lead byte promises: 0xE3 >> 4 is 14, so two follow. A
    // continuation byte in lead position matches no case and gives -1.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // For longer sequences the last byte must lie inside the string: with size 3, i = 1 and n = 2,
    // 3 >= 3 means it is cut. The added 1 for n = 0 lets a final ASCII byte pass.
    if (n < 0 || i + n >= s.size() + (n == 0)) {
      ++i;  // a stray or cut byte is left out
      continue;
    }
    // Keeps the payload bits of the lead byte. E3 81 82 starts as 3, becomes 0xC1 with the second
    // byte and 0x3042 with the third.
    char32_t c = n == 0 ? b : b & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      const unsigned char cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    // After a bad continuation byte only the lead is skipped, so a good character that begins
    // inside the broken sequence is still found.
    i += ok ? n + 1 : 1;
    if (ok && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) out.push_back(c);
  }
  return out;
}

// The reverse of decode_utf8(), whose range check keeps every value here within four bytes.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool in(char32_t c, char32_t a, char32_t b) { return c >= a && c <= b; }
bool is_kana(char32_t c) { return in(c, 0x3040, 0x30FF) || in(c, 0x31F0, 0x31FF) || in(c, 0xFF66, 0xFF9F); }
bool is_hangul(char32_t c) { return in(c, 0x1100, 0x11FF) || in(c, 0x3130, 0x318F) || in(c, 0xAC00, 0xD7AF); }
bool is_han(char32_t c) {
  return in(c, 0x4E00, 0x9FFF) || in(c, 0x3400, 0x4DBF) || in(c, 0xF900, 0xFAFF) || in(c, 0x20000, 0x2FFFF);
}
bool is_cjk_punct(char32_t c) { return in(c, 0x3000, 0x303F) || in(c, 0xFF00, 0xFF65); }
bool is_thai(char32_t c) { return in(c, 0x0E00, 0x0E7F); }
bool is_space(char32_t c) { return c == ' ' || c == 0x3000 || c == 0xA0; }
// Marks that sit on the letter before them: a line never breaks in front of one.
bool is_mark(char32_t c) {
  return in(c, 0x0300, 0x036F) || c == 0x0E31 || in(c, 0x0E34, 0x0E3A) || in(c, 0x0E47, 0x0E4E) ||
         in(c, 0x0900, 0x0903) || in(c, 0x093A, 0x094F) || in(c, 0x0951, 0x0957) || in(c, 0x0962, 0x0963) ||
         in(c, 0x0591, 0x05C7) || in(c, 0x064B, 0x065F) || c == 0x0670 || c == 0x200C || c == 0x200D;
}

// The face a character's own script asks for; nothing for spaces, digits and
// punctuation, which go with their neighbours.
std::optional<Face> script_face(char32_t c, Face han) {
  if (in(c, 0x0590, 0x05FF) || in(c, 0xFB1D, 0xFB4F)) return Face::Hebrew;
  if (in(c, 0x0600, 0x06FF) || in(c, 0x0750, 0x077F) || in(c, 0x08A0, 0x08FF) || in(c, 0xFB50, 0xFDFF) ||
      in(c, 0xFE70, 0xFEFF)) {
    if (in(c, 0x0660, 0x0669) || in(c, 0x06F0, 0x06F9) || c == 0x060C || c == 0x061B || c == 0x061F) {
      return std::nullopt;  // Arabic digits and punctuation are neutral for the choice
    }
    return Face::Arabic;
  }
  if (in(c, 0x0900, 0x097F) || in(c, 0xA8E0, 0xA8FF)) return c == 0x0964 || c == 0x0965 ? std::nullopt : std::optional(Face::Devanagari);
  if (is_thai(c)) return Face::Thai;
  if (is_hangul(c)) return Face::CjkKr;
  if (is_kana(c)) return Face::CjkJp;
  if (is_han(c)) return han;
  if (is_cjk_punct(c)) return std::nullopt;
  if (c < 0x80) {
    // Setting bit 0x20 folds capitals onto small letters, so one range test serves both: 'A'
    // (0x41) becomes 0x61.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return Face::Latin;
    return std::nullopt;
  }
  if (in(c, 0x2000, 0x206F) || in(c, 0x00A0, 0x00BF) || c == 0x00D7 || c == 0x00F7) return std::nullopt;
  return Face::Latin;  // Latin, Cyrillic, Greek and the rest that Noto Sans covers
}

// The four-letter script code handed to the text shaper. One tag covers a whole run, so a single
// Hangul letter makes a Korean run "Hang", and the first Cyrillic or Greek letter decides for a
// Latin-face run.
const char* script_tag(Face f, const std::vector<char32_t>& cps) {
  switch (f) {
    case Face::Arabic: return "Arab";
    case Face::Hebrew: return "Hebr";
    case Face::Devanagari: return "Deva";
    case Face::Thai: return "Thai";
    case Face::CjkKr:
      for (char32_t c : cps) {
        if (is_hangul(c)) return "Hang";
      }
      return "Hani";
    case Face::CjkJp:
    case Face::CjkSc: return "Hani";
    case Face::Latin:
      for (char32_t c : cps) {
        if (in(c, 0x0400, 0x052F)) return "Cyrl";
        if (in(c, 0x0370, 0x03FF)) return "Grek";
      }
      return "Latn";
  }
  return "Latn";
}

// One paragraph (a text line between breaks): characters, the face of each (-1 left
// out) and their bidi embedding levels.
struct Paragraph {
  // The three vectors have equal length and share one index, in reading order.
  std::vector<char32_t> cps;
  std::vector<int> face;
  std::vector<FriBidiLevel> level;
};

// A stretch of characters with one face and one bidi level, drawn in a single call. The characters
// stay in reading order even when the run goes right to left; x counts from the left edge of its
// line, before alignment.
struct Run {
  std::vector<char32_t> cps;
  std::string utf8;
  Face face = Face::Latin;
  FriBidiLevel level = 0;
  int x = 0, w = 0;
};

struct Line {
  std::vector<Run> runs;  // visual order
  int w = 0;
};

// Holds only the font choice, no text: paragraph() prepares the characters, and wrap() cuts its
// result into lines by calling line() on ranges of it.
class Layout {
 public:
  Layout(int size, bool bold, Face han) : size_(size), bold_(bold), han_(han) {}

  TTF_Font* font(Face f) const { return fonts::font(f, size_, bold_); }

  Paragraph paragraph(const std::vector<char32_t>& cps) const {
    Paragraph p;
    p.cps = cps;
    const size_t n = cps.size();
    std::vector<std::optional<Face>> own(n);
    for (size_t i = 0; i < n; ++i) own[i] = script_face(cps[i], han_);
    p.face.assign(n, -1);
    std::optional<Face> last;
    for (size_t i = 0; i < n; ++i) {
      if (own[i]) last = own[i];
      // A neutral character takes the face of the last lettered one before it; at the start of a
      // paragraph it looks ahead instead. In "12 あ" the digits and the space thus ask for the
      // Japanese face, and a paragraph of digits alone falls to Latin.
      std::optional<Face> f = own[i] ? own[i] : last;
      if (!f) {
        for (size_t k = i + 1; k < n && !f; ++k) f = own[k];
      }
      p.face[i] = pick(cps[i], f.value_or(Face::Latin));
    }
    p.level.assign(n, 0);
    if (n > 0) {
      std::vector<FriBidiChar> str(cps.begin(), cps.end());
      std::vector<FriBidiCharType> types(n);
      std::vector<FriBidiBracketType> brackets(n);
      fribidi_get_bidi_types(str.data(), static_cast<FriBidiStrIndex>(n), types.data());
      fribidi_get_bracket_types(str.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
      // Leaves the base direction to the text: the first strong character decides, so a paragraph
      // that opens in Hebrew runs right to left.
      FriBidiParType dir = FRIBIDI_PAR_ON;
      if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &dir,
                                              p.level.data()) == 0) {
        // On failure all levels go back to 0, and the paragraph is laid out left to right.
        p.level.assign(n, 0);
      }
    }
    return p;
  }

  // Characters [a, b) of the paragraph as one line, trailing spaces left out.
  Line line(const Paragraph& p, size_t a, size_t b) const {
    while (b > a && is_space(p.cps[b - 1])) --b;
    Line ln;
    for (size_t i = a; i < b; ++i) {
      // A left-out character does not end the run, so its neighbours are still shaped together.
      if (p.face[i] < 0) continue;
      const Face f = static_cast<Face>(p.face[i]);
      if (ln.runs.empty() || ln.runs.back().face != f || ln.runs.back().level != p.level[i]) {
        ln.runs.push_back(Run{});
        ln.runs.back().face = f;
        ln.runs.back().level = p.level[i];
      }
      ln.runs.back().cps.push_back(p.cps[i]);
    }
    for (Run& r : ln.runs) {
      for (char32_t c : r.cps) append_utf8(r.utf8, c);
      TTF_Font* fnt = prepare(r);
      int w = 0, h = 0;
      // The run is measured whole, because joining and kerning make its width differ from the sum
      // of its letters. A run that cannot be measured keeps width 0 and is not drawn.
      if (fnt && TTF_SizeUTF8(fnt, r.utf8.c_str(), &w, &h) == 0) r.w = w;
    }
    // Must come before the x positions are given out, since those follow the visual order.
    reorder(ln.runs);
    int x = 0;
    for (Run& r : ln.runs) {
      r.x = x;
      x += r.w;
    }
    ln.w = x;
    return ln;
  }

  // The font of a run, set for its script and direction.
  TTF_Font* prepare(const Run& r) const {
    TTF_Font* f = font(r.face);
    if (!f) return nullptr;
    TTF_SetFontScriptName(f, script_tag(r.face, r.cps));
    TTF_SetFontDirection(f, (r.level & 1) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return f;
  }

  // Lines of at most `wrap` pixels (0: no limit), broken after spaces, between CJK
  // characters and between Thai letters; a word wider than the limit is cut.
  std::vector<Line> wrap(const Paragraph& p, int wrap) const {
    std::vector<Line> out;
    const size_t n = p.cps.size();
    // Without a limit the paragraph stays one line and keeps its leading spaces, which the loop
    // below would skip.
    if (wrap <= 0) {
      out.push_back(line(p, 0, n));
      return out;
    }
    size_t start = 0;
    while (true) {
      while (start < n && is_space(p.cps[start])) ++start;
      if (start >= n) break;
      // 0 means that nothing has fitted yet; a real break lies at start + 1 or later.
      size_t best = 0;
      Line best_line;
      for (size_t b = start + 1; b <= n; ++b) {
        if (b < n && !can_break(p, b)) continue;
        // Each possible break is measured afresh as a finished line. Trailing spaces do not count,
        // so a word that just fits is not pushed down by the space after it.
        Line l = line(p, start, b);
        if (l.w > wrap) break;
        best = b;
        best_line = std::move(l);
      }
      if (best == 0) {
        // Not even one word fits: cut it at the last letter that does (at least one).
        best = start + 1;
        while (best < n && is_mark(p.cps[best])) ++best;
        // Taken even when wider than the limit: start has to move on in every round, or the loop
        // would not end.
        best_line = line(p, start, best);
        for (size_t b = best + 1; b <= n; ++b) {
          if (b < n && is_mark(p.cps[b])) continue;
          Line l = line(p, start, b);
          if (l.w > wrap) break;
          best = b;
          best_line = std::move(l);
        }
      }
      out.push_back(std::move(best_line));
      start = best;
    }
    // An empty paragraph, or one of spaces only, still yields a line, so blank lines keep their
    // height.
    if (out.empty()) out.push_back(Line{});
    return out;
  }

 private:
  // The face to draw a character in, or -1 to leave it out. Control characters are dropped; the
  // rest go to the wanted face if it has the glyph, then to the first face that does.
  int pick(char32_t c, Face want) const {
    if (c == '\t') return -1;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return -1;
    if (fonts::has_glyph(font(want), c)) return static_cast<int>(want);
    // Joiners and marks without a glyph of their own still steer the shaping.
    if (c == 0x200C || c == 0x200D) return static_cast<int>(want);
    // The text's own Han face precedes the other CJK faces, so a character they share keeps the
    // shapes of its language.
    for (Face f : {Face::Latin, han_, Face::Arabic, Face::Hebrew, Face::Devanagari, Face::Thai, Face::CjkJp,
                   Face::CjkKr, Face::CjkSc}) {
      if (fonts::has_glyph(font(f), c)) return static_cast<int>(f);
    }
    return -1;
  }

  // Whether a line may end before character b, which must have a neighbour on both sides (0 < b <
  // size). The mark test comes first, so no later rule can part a mark from its letter.
  static bool can_break(const Paragraph& p, size_t b) {
    const char32_t before = p.cps[b - 1], after = p.cps[b];
    if (is_mark(after)) return false;
    if (is_space(before)) return true;
    auto ideographic = [](char32_t c) { return is_han(c) || is_kana(c) || is_cjk_punct(c); };
    // One ideographic side is enough: a line may break between a Latin word and the Han character
    // next to it.
    if (ideographic(before) || ideographic(after)) {
      // Closing marks stay with the character before them.
      return !(after == 0x3001 || after == 0x3002 || after == 0xFF0C || after == 0xFF01 || after == 0xFF1F);
    }
    return is_thai(before) && is_thai(after);
  }

  // Rule L2: from the highest level down to the lowest odd one, reverse every stretch
  // of runs at that level or above.
  static void reorder(std::vector<Run>& runs) {
    if (runs.empty()) return;
    // 1000 lies above any bidi level, so it stays larger than hi when no run is right to left, and
    // the order is left alone.
    int hi = 0, lo_odd = 1000;
    for (const Run& r : runs) {
      hi = std::max(hi, static_cast<int>(r.level));
      if (r.level & 1) lo_odd = std::min(lo_odd, static_cast<int>(r.level));
    }
    if (lo_odd > hi) return;
    // Runs X, Y, Z at levels 1, 2, 2 become X, Z, Y at level 2, then Y, Z, X at level 1: Y and Z
    // end up left of X yet still read left to right. Only whole runs move; the letters inside are
    // ordered by the font's direction.
    for (int lvl = hi; lvl >= lo_odd; --lvl) {
      size_t i = 0;
      while (i < runs.size()) {
        if (runs[i].level < lvl) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < runs.size() && runs[j].level >= lvl) ++j;
        std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
        i = j;
      }
    }
  }

  int size_;
  bool bold_;
  Face han_;
};

// Han characters share code points between languages, so the text itself is asked first: any kana
// means Japanese, then any Hangul Korean. The language code counts only when neither is present,
// and anything but "ja" and "ko" gives simplified Chinese.
Face han_face(const std::vector<char32_t>& cps, const std::string& lang) {
  for (char32_t c : cps) {
    if (is_kana(c)) return Face::CjkJp;
  }
  for (char32_t c : cps) {
    if (is_hangul(c)) return Face::CjkKr;
  }
  if (lang == "ja") return Face::CjkJp;
  if (lang == "ko") return Face::CjkKr;
  return Face::CjkSc;
}

// Alpha of a rendered run (white glyphs) laid "over" the mask at (ox, oy).
void blend_alpha(std::vector<unsigned char>& mask, int mw, int mh, SDL_Surface* s, int ox, int oy) {
  // The fixed format puts alpha in the fourth byte of each pixel, whatever format the surface came
  // in.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!c) return;
  for (int y = 0; y < c->h; ++y) {
    const int ty = oy + y;
    if (ty < 0 || ty >= mh) continue;
    const auto* row = static_cast<const unsigned char*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
    for (int x = 0; x < c->w; ++x) {
      const int tx = ox + x;
      if (tx < 0 || tx >= mw) continue;
      const int a = row[x * 4 + 3];
      unsigned char& d = mask[static_cast<size_t>(ty) * mw + tx];
      // Where runs overlap the alphas build up without passing 255: 128 over 128 gives 128 + 63 =
      // 191.
      d = static_cast<unsigned char>(a + d * (255 - a) / 255);
    }
  }
  SDL_FreeSurface(c);
}

// An SDL stream that appends what is written to a text.
SDL_RWops* png_sink(std::string& to) {
  // The stream only borrows the string, which must outlive it; closing frees the stream and leaves
  // the text alone.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &to;
  rw->size = [](SDL_RWops* r) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(r->hidden.unknown.data1)->size()); };
  // Write only: seeking reports failure and reading gives nothing, which suits an encoder that
  // just appends.
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(r->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

}  // namespace

std::string text_cache_folder() { return data_path("text_cache"); }

// Only stores its arguments, with the size held to 1..kMaxSize and a negative wrap width turned
// into 0, no limit. Nothing is measured until a result is asked for.
TextRenderer::TextRenderer(std::string text, int size, int style, int wrap_width, std::string lang)
    : text_(std::move(text)),
      lang_(std::move(lang)),
      size_(std::clamp(size, 1, kMaxSize)),
      style_(style),
      wrap_(std::max(0, wrap_width)) {}

int TextRenderer::width() {
  layout();
  return w_;
}

int TextRenderer::height() {
  layout();
  return h_;
}

// In drawing order: lines from top to bottom, runs from left to right within each. Runs that could
// not be drawn are listed too.
const std::vector<TextRun>& TextRenderer::runs() {
  layout();
  return runs_;
}

void TextRenderer::layout() {
  if (laid_out_) return;
  laid_out_ = true;
  using namespace text_style;
  const std::vector<char32_t> cps = decode_utf8(text_);
  // The Han face is chosen from the whole text, so kana in one paragraph settles it for all of
  // them.
  Layout lay(size_, (style_ & kBold) != 0, han_face(cps, lang_));

  // Paragraphs end at line breaks ("\r\n" counts as one).
  std::vector<Line> lines;
  std::vector<char32_t> cur;
  auto flush = [&] {
    Paragraph p = lay.paragraph(cur);
    for (Line& l : lay.wrap(p, wrap_)) lines.push_back(std::move(l));
    cur.clear();
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    // Skips the first half of "\r\n" and lets the '\n' end the paragraph: "a\r\n\r\nb" gives "a",
    // an empty paragraph and "b".
    if (cps[i] == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') continue;
    if (cps[i] == '\n' || cps[i] == '\r') {
      flush();
    } else {
      // Tabs become spaces here because Layout::pick() would drop them.
      cur.push_back(cps[i] == '\t' ? U' ' : cps[i]);
    }
  }
  // The last paragraph has no break after it. This also gives an empty text its one blank line.
  flush();

  // Each line as tall as its tallest font; baselines shared within a line.
  TTF_Font* base_font = lay.font(fonts::Face::Latin);
  struct Metrics {
    int ascent = 0, descent = 0;
  };
  std::vector<Metrics> m(lines.size());
  // Starting at 1 keeps the picture from having no width when all lines are empty.
  int content_w = 1, content_h = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const Run& r : lines[i].runs) {
      if (TTF_Font* f = lay.font(r.face)) {
        m[i].ascent = std::max(m[i].ascent, TTF_FontAscent(f));
        // SDL_ttf gives the descent as a negative number; it is kept here as a positive distance
        // below the baseline.
        m[i].descent = std::max(m[i].descent, -TTF_FontDescent(f));
      }
    }
    // A line without any usable font takes the height of the Latin one, or the plain size when
    // that is missing as well.
    if (m[i].ascent == 0 && m[i].descent == 0) {
      m[i].ascent = base_font ? TTF_FontAscent(base_font) : size_;
      m[i].descent = base_font ? -TTF_FontDescent(base_font) : 0;
    }
    content_w = std::max(content_w, lines[i].w);
    content_h += m[i].ascent + m[i].descent;
  }
  // The outline's width, also added as a margin on all four sides so it has room: size 40 gives 2
  // pixels, size 8 gives 1.
  const int pad = (style_ & kOutline) ? std::max(1, size_ / 16) : 0;
  w_ = std::min(kMaxSide, content_w + 2 * pad);
  h_ = std::min(kMaxSide, std::max(1, content_h) + 2 * pad);

  std::vector<unsigned char> fill(static_cast<size_t>(w_) * h_, 0);
  const int align = style_ & kAlignMask;
  const SDL_Color white{255, 255, 255, 255};
  int top = pad;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    int lx = pad;
    // Lines are aligned within the widest line, not the wrap width. With content 200, a line of
    // 150 and pad 2, right starts at 52 and centre at 27.
    if (align == kRight) lx = pad + content_w - l.w;
    if (align == kCentre) lx = pad + (content_w - l.w) / 2;
    for (const Run& r : l.runs) {
      runs_.push_back(TextRun{r.utf8, fonts::family(lay.font(r.face)), (r.level & 1) != 0, static_cast<int>(i),
                              lx + r.x, r.w});
      // Set again although line() did so when measuring: another run may have changed the shared
      // font since.
      TTF_Font* f = lay.prepare(r);
      if (!f || r.w <= 0) continue;
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.utf8.c_str(), white);
      if (!s) continue;
      // Puts every run on the common baseline: with a line ascent of 20, a font whose ascent is 15
      // is drawn 5 pixels lower.
      blend_alpha(fill, w_, h_, s, lx + r.x, top + m[i].ascent - TTF_FontAscent(f));
      SDL_FreeSurface(s);
    }
    if ((style_ & kUnderline) && l.w > 0) {
      // One stroke across the whole line, about a fourteenth of the size thick (28 gives 2) and a
      // third of the descent below the baseline. It goes into the fill mask, so the outline
      // surrounds it as well.
      const int thick = std::max(1, static_cast<int>(std::lround(size_ / 14.0)));
      const int uy = top + m[i].ascent + std::max(1, m[i].descent / 3);
      for (int y = uy; y < uy + thick && y < h_; ++y) {
        for (int x = lx; x < lx + l.w && x < w_; ++x) fill[static_cast<size_t>(y) * w_ + x] = 255;
      }
    }
    top += m[i].ascent + m[i].descent;
  }

  // Outline: the glyphs' alpha grown by `pad` pixels, dark, under the white fill.
  std::vector<unsigned char> edge;
  if (pad > 0) {
    edge.assign(fill.size(), 0);
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        int a = 0;
        // Takes the strongest alpha within a disc of radius pad; with pad 2, the offset (2, 0)
        // counts and (2, 2) does not. Reading from fill and writing to edge keeps grown pixels
        // from growing again, and 255 ends the search early.
        for (int dy = -pad; dy <= pad && a < 255; ++dy) {
          for (int dx = -pad; dx <= pad; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (dx * dx + dy * dy > pad * pad || sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
            a = std::max(a, static_cast<int>(fill[static_cast<size_t>(sy) * w_ + sx]));
          }
        }
        edge[static_cast<size_t>(y) * w_ + x] = static_cast<unsigned char>(a);
      }
    }
  }
  rgba_.assign(static_cast<size_t>(w_) * h_ * 4, 0);
  for (size_t i = 0; i < fill.size(); ++i) {
    const double f = fill[i] / 255.0, e = edge.empty() ? 0.0 : edge[i] / 255.0;
    // The fill laid over the outline. With f at one half and e at 1, alpha is 1 and the grey about
    // 140, midway between outline and white.
    const double a = f + e * (1 - f);
    // Leaves empty pixels at zero and keeps the division below from being by 0.
    if (a <= 0) continue;
    const double grey = (255.0 * f + kOutlineGrey * e * (1 - f)) / a;
    const auto g = static_cast<unsigned char>(std::lround(grey));
    rgba_[i * 4 + 0] = rgba_[i * 4 + 1] = rgba_[i * 4 + 2] = g;
    rgba_[i * 4 + 3] = static_cast<unsigned char>(std::lround(a * 255));
  }
}

// Returns the full path of the written PNG, or an empty string when there is no cache folder or
// name, or when any step fails.
std::string TextRenderer::make() {
  layout();
  const std::string folder = text_cache_folder();
  if (folder.empty() || name_.empty()) return {};
  const std::string name = "text_cache/" + name_ + ".png";
  const std::optional<std::string> path = join_inside(eng().global<RunConfig>().data_dir, name);
  if (!path) return {};
  // The surface uses the memory of rgba_ without copying it, so the vector must stay unchanged
  // until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba_.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  std::string png;
  SDL_RWops* out = png_sink(png);
  // The last argument makes the save close the stream, so it is not closed here. Encoding into
  // memory first means that a failed encode writes no file.
  const int rc = out ? IMG_SavePNG_RW(s, out, 1) : -1;
  SDL_FreeSurface(s);
  // Through the files layer: atomic, and never through a link out of the data folder.
  if (rc != 0 || !file_write_inside(eng().global<RunConfig>().data_dir, name, png)) return {};
  return *path;
}

}  // namespace plat
