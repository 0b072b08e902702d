#pragma once
// Texts turned into PNG images: shaped by HarfBuzz (through SDL_ttf), ordered by
// FriBidi for right-to-left and mixed text, set in the Noto face of each script.
//
// Use in this order: construct with the text, its pixel size, the style code and the
// wrap width; name it; read width() and height(); make() writes the PNG into the cache
// folder and returns its path. The image is white glyphs on transparency, so the
// caller tints and shadows it when drawing.
//
// Style code: bits 0-1 the alignment of the lines (0 left, 1 right, 2 centre; 3 is
// taken as left), bit 4 the bold face, bit 8 a dark outline around the glyphs, bit 16
// an underline. Characters no installed font has are left out.
#include <string>
#include <vector>

namespace plat {

namespace text_style {
constexpr int kAlignMask = 3;
constexpr int kLeft = 0, kRight = 1, kCentre = 2;
constexpr int kBold = 4;
constexpr int kOutline = 8;
constexpr int kUnderline = 16;
}  // namespace text_style

// One run of glyphs of one font, script and direction, as laid out (for checks).
struct TextRun {
  std::string text;    // UTF-8, logical order
  std::string family;  // the font family that set it ("Noto Sans Hebrew")
  bool rtl = false;
  int line = 0;        // 0-based line of the image
  int x = 0, width = 0;  // image pixels
};

class TextRenderer {
 public:
  // `size` is the text height in pixels (clamped to 1..400); `wrap_width` in pixels, 0 or
  // less for none. `lang` is the language the text is for ("ja", "zh", "ko" pick the CJK
  // face of Han characters); "" when unknown.
  TextRenderer(std::string text, int size, int style, int wrap_width, std::string lang = "");

  // The file name (without ".png") inside the cache folder; a later image under the
  // same name replaces the earlier one.
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }

  // Image size in pixels (at least 1 x 1); the first call lays the text out.
  int width();
  int height();
  // What was laid out, in visual order per line.
  const std::vector<TextRun>& runs();

  // Writes the PNG and returns its path; "" when the name would leave the cache folder
  // or the file cannot be written.
  std::string make();

 private:
  void layout();

  std::string text_, lang_, name_;
  int size_, style_, wrap_;
  bool laid_out_ = false;
  int w_ = 1, h_ = 1;
  std::vector<unsigned char> rgba_;  // w_ * h_ * 4
  std::vector<TextRun> runs_;
};

// Where rendered texts are filed: "text_cache" in the data folder.
std::string text_cache_folder();

}  // namespace plat
