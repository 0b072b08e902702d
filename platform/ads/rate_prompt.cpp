/*
 * Shows a modal rating prompt over the game and closes it at the first press. open() installs the
 * frame and draw hooks once and prepares the two lines; from then on the open flag decides whether
 * the hooks take input and draw. Each line is an image where one could be made and plain text
 * otherwise.
 */
#include "platform/ads/rate_prompt.h"

#include <map>
#include <utility>

#include "platform/ads/overlay.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "platform/text/text_renderer.h"

namespace plat {

namespace {
constexpr Colour kPanel = 0xF4F4F4;
constexpr Colour kInk = 0x303030;
constexpr int kTextPx = 26;

// The prompt's words in the device language, as the system prompt it stands for.
std::pair<std::string, std::string> words(std::string lang) {
  // Built at the first call and kept. The "en" entry has to stay, as the fallback below fetches it
  // with at(), which throws when the key is missing.
  static const std::map<std::string, std::pair<std::string, std::string>> kWords = {
      {"en", {"Enjoying the game? Rate it!", "tap to close"}},
      {"ru", {"Нравится игра? Оцените её!", "нажмите, чтобы закрыть"}},
      {"de", {"Gefällt dir das Spiel? Bewerte es!", "zum Schließen tippen"}},
      {"fr", {"Vous aimez le jeu ? Notez-le !", "touchez pour fermer"}},
      {"ar", {"هل تستمتع باللعبة؟ قيّمها!", "اضغط للإغلاق"}},
      {"es", {"¿Te gusta el juego? ¡Valóralo!", "toca para cerrar"}},
      {"tr", {"Oyunu beğendin mi? Puan ver!", "kapatmak için dokun"}},
      {"pt", {"Está gostando do jogo? Avalie-o!", "toque para fechar"}},
      {"it", {"Ti piace il gioco? Valutalo!", "tocca per chiudere"}},
      {"ja", {"ゲームは楽しいですか？評価してください！", "タップして閉じる"}},
      {"he", {"נהנים מהמשחק? דרגו אותו!", "הקישו לסגירה"}},
      {"pl", {"Podoba ci się gra? Oceń ją!", "dotknij, aby zamknąć"}},
      {"th", {"ชอบเกมนี้ไหม ให้คะแนนเลย!", "แตะเพื่อปิด"}},
      {"vi", {"Bạn thích trò chơi này? Hãy đánh giá!", "chạm để đóng"}},
      {"hi", {"क्या आपको खेल पसंद आया? इसे रेट करें!", "बंद करने के लिए टैप करें"}},
      {"zh", {"喜欢这个游戏吗？给它评分吧！", "点击关闭"}},
      {"ko", {"게임이 마음에 드세요? 평가해 주세요!", "탭하여 닫기"}},
      {"id", {"Suka permainannya? Beri nilai!", "ketuk untuk menutup"}},
      {"uk", {"Подобається гра? Оцініть її!", "торкніться, щоб закрити"}},
      {"fa", {"از بازی لذت می‌برید؟ به آن امتیاز دهید!", "برای بستن ضربه بزنید"}},
      {"ro", {"Îți place jocul? Evaluează-l!", "atinge pentru a închide"}},
  };
  if (lang == "iw") lang = "he";  // the older codes some systems still give
  if (lang == "in") lang = "id";
  auto it = kWords.find(lang);
  return it != kWords.end() ? it->second : kWords.at("en");
}

}  // namespace

std::pair<std::string, std::string> RatePrompt::texts(const std::string& lang) { return words(lang); }

// Shaped by the text renderer, so every script shows as it should; the plain font
// stands in when the image cannot be made.
RatePrompt::Line RatePrompt::make_line(const std::string& text, const std::string& name, const std::string& lang) {
  Line out;
  out.text = text;
  TextRenderer r(text, kTextPx, text_style::kCentre | text_style::kBold, kWidth - 40, lang);
  r.set_name(name);
  const std::string path = r.make();
  // Returning here leaves the line with its text alone, and draw() then writes it with label().
  if (path.empty()) return out;
  Graphics& g = eng().gfx();
  // Half the width and height as origin put the image's centre at the point given to draw_image,
  // matching the centred label().
  const int img = g.load_image(path, 1, false, true, r.width() / 2.0, r.height() / 2.0);
  if (img != g.gear() && g.image_exists(img)) out.image = img;
  return out;
}

void RatePrompt::open() {
  if (open_) return;
  Engine& e = eng();
  // The hooks stay after the prompt closes, so adding them at each opening would run frame_start()
  // and draw() several times a frame.
  if (!hooked_) {
    hooked_ = true;
    e.add_hook(Hook::FrameStart, [this] { frame_start(); });
    e.add_hook(Hook::ScreenEnd, [this] { draw(); });
  }
  open_ = true;
  ++opened_;
  // The images are made at the first opening and reused, so a device language changed later does
  // not alter the prompt.
  if (lines_.empty()) {
    const std::string lang = device_language();
    const auto [title, close] = words(lang);
    lines_ = {make_line(title, "rate_prompt_title", lang), make_line(close, "rate_prompt_close", lang)};
  }
  e.log().line("rate prompt: shown");
}

void RatePrompt::frame_start() {
  InputState& in = eng().input();
  if (open_) {
    // Tested before swallow_input clears the press. The closing tap is then withheld from the game
    // until no finger is held.
    if (any_finger_pressed(in)) {
      open_ = false;
      swallow_until_lift_ = true;
    }
    swallow_input(in);
    return;
  }
  if (swallow_until_lift_) {
    swallow_until_lift_ = any_finger_held(in);
    swallow_input(in);
  }
}

void RatePrompt::draw() {
  if (!open_) return;
  Engine& e = eng();
  Graphics& g = e.gfx();
  OverlayPen pen(g);
  const double sx = e.display_w() > 0 ? e.gui_w() / e.display_w() : 1;
  const double sy = e.display_h() > 0 ? e.gui_h() / e.display_h() : 1;
  const double cx = e.display_w() / 2.0, cy = e.display_h() / 2.0;
  const double l = cx - kWidth / 2.0, t = cy - kHeight / 2.0;
  // Half-transparent black over the whole display dims the game behind the opaque panel.
  fill_rect(g, 0, 0, e.display_w() * sx, e.display_h() * sy, kBlack, 0.5);
  fill_rect(g, l * sx, t * sy, (l + kWidth) * sx, (t + kHeight) * sy, kPanel, 1);
  frame_rect(g, l * sx, t * sy, (l + kWidth) * sx, (t + kHeight) * sy, kInk, 2 * sx);
  // Centres of the title and the closing hint: on a display 1920 high they lie at 930 and 1000.
  // The loop's limit of 2 matches this array.
  const double ys[] = {cy - 30, cy + 40};
  for (std::size_t i = 0; i < lines_.size() && i < 2; ++i) {
    if (lines_[i].image >= 0) {
      // The image is scaled from display pixels to screen-layer units, like the panel, so the two
      // keep their proportions.
      g.draw_image(lines_[i].image, 0, cx * sx, ys[i] * sy, sx, sy, 0, kInk, 1);
    } else {
      label(g, cx * sx, ys[i] * sy, lines_[i].text, kInk);
    }
  }
}

}  // namespace plat
