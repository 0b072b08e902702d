/*
 * Plays an ad provider inside the frame loop: a request queues a finished answer, a hook at the
 * start of each frame delivers what is due, and a second hook draws the overlays at the end of the
 * screen. start() has to come first, because it installs both hooks and ad requests made earlier
 * are dropped. The loaded flags change when an answer is delivered, not when it is requested.
 */
#include "platform/ads/ad_sdk.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/overlay.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"

namespace plat {

namespace {

constexpr const char* kSection = "ads";
constexpr Colour kBannerBack = 0xE0E0E0;  // light grey
// Blue is the high byte: 0x302020 is blue 0x30 with green and red 0x20.
constexpr Colour kInterBack = 0x302020;   // dark blue-grey
constexpr Colour kInk = 0x404040;

// n characters, each a digit or a lower-case letter up to `last`.
bool lower_code(const std::string& s, size_t n, char last) {
  // The length is tested first, then each character. With n 8 and last 'f', "0a1b2c3d" passes and
  // "0A1B2C3D" fails, as capitals are outside both ranges.
  return s.size() == n &&
         std::all_of(s.begin(), s.end(), [last](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= last); });
}

double setting(const char* key, double fallback) { return eng().global<Settings>().number(kSection, key, fallback); }

// A missing setting counts as 1, and any value but 0 fills.
bool fills(const char* key) { return setting(key, 1) != 0; }

}  // namespace

void AdSdk::start(const std::string& app_key, int mode, const std::string& token1, const std::string& token2,
                  const std::string& extra) {
  (void)mode;
  (void)extra;
  // A second pass would add both hooks again, and the interstitial would then count down twice a
  // frame.
  if (started_) return;
  started_ = true;
  app_key_ = app_key;
  Engine& e = eng();
  if (!lower_code(app_key, 8, 'f')) e.log().line("ads: the application key is not 8 hexadecimal digits");
  if (!lower_code(token1, 16, 'z') || !lower_code(token2, 16, 'z')) {
    e.log().line("ads: a token is not 16 lower-case letters and digits");
  }
  e.add_hook(Hook::FrameStart, [this] { frame_start(); });
  e.add_hook(Hook::ScreenEnd, [this] { draw(); });
  // The consent news a real SDK sends as its consent form is ready or wants an age.
  const double delay = setting("load_delay_s", 1);
  double at = 0;
  std::string news = e.global<Settings>().text(kSection, "consent_news", "");
  // "age_gate,ready" has its comma at 8 and length 14, so `from` goes 0, 9, 15 and the loop ends.
  // The `<=` lets an empty last piece through, which is then skipped without a log line.
  for (size_t from = 0; from <= news.size();) {
    size_t comma = news.find(',', from);
    if (comma == std::string::npos) comma = news.size();
    const std::string action = news.substr(from, comma - from);
    from = comma + 1;
    if (action != kConsentAgeGate && action != kConsentReady) {
      if (!action.empty()) e.log().line("ads: unknown consent news " + action);
      continue;
    }
    // Only a known entry moves the time on. With a delay of 1 the two entries above are due after
    // 1 and 2 seconds. Spaces are not trimmed, so " ready" is logged as unknown.
    at += delay;
    post_later(at, answer(kConsentType, action));
  }
}

int AdSdk::consent_value() const { return static_cast<int>(setting("consent_value", 1)); }

AsyncEvent AdSdk::answer(const std::string& type, const std::string& action) const {
  AsyncEvent ev;
  ev.kind = kAsyncKind;
  ev.has_map = true;
  ev.map["id"] = std::string(kId);
  ev.map["type"] = type;
  // Left out of the map when empty, as for the "ad_info" answer.
  if (!action.empty()) ev.map["action"] = action;
  return ev;
}

void AdSdk::post_later(double seconds, AsyncEvent ev) {
  // A negative delay counts as 0 and the result is rounded to whole frames.
  const auto frames = static_cast<std::uint64_t>(std::llround(std::max(0.0, seconds) * kFps));
  // Posted at the start of a frame, so even no delay answers in the next frame.
  pending_.push_back({eng().frame_number() + std::max<std::uint64_t>(frames, 1), std::move(ev)});
}

void AdSdk::add_banner(const std::string& placement) {
  (void)placement;
  if (!started_) return;
  AsyncEvent ev = answer("banner", "load");
  // The outcome is fixed at the request; changing banner_fill during the delay does not alter this
  // answer.
  ev.map["sta"] = fills("banner_fill") ? 1.0 : 0.0;
  post_later(setting("load_delay_s", 1), std::move(ev));
}

void AdSdk::set_banner_anchor(int horizontal, int vertical) {
  if (!started_) return;
  // The range test relies on kRight, kCentre and kLeft being consecutive. Each axis is checked
  // alone, so a bad horizontal code still lets a good vertical one through.
  if (horizontal >= kRight && horizontal <= kLeft) h_anchor_ = horizontal;
  if (vertical == kTop || vertical == kBottom) v_anchor_ = vertical;
}

void AdSdk::show_banner() {
  // May be set before the load answer arrives; the banner then appears once it is loaded.
  if (started_) banner_visible_ = true;
}

void AdSdk::hide_banner() {
  if (started_) banner_visible_ = false;
}

double AdSdk::banner_left() const {
  const double w = eng().display_w();
  // On a display 1080 wide the left edge is 760 for kRight, 0 for kLeft and 380 for the centre.
  if (h_anchor_ == kRight) return w - kBannerW;
  if (h_anchor_ == kLeft) return 0;
  return w / 2 - kBannerW / 2.0;
}

double AdSdk::banner_top() const { return v_anchor_ == kTop ? 0 : eng().display_h() - kBannerH; }

void AdSdk::load_interstitial() {
  if (!started_ || inter_loading_) return;
  inter_loading_ = true;
  AsyncEvent ev = answer("inter", "load");
  ev.map["sta"] = fills("inter_fill") ? 1.0 : 0.0;
  post_later(setting("load_delay_s", 1), std::move(ev));
}

bool AdSdk::show_interstitial(const std::string& placement) {
  (void)placement;
  if (!started_ || !inter_loaded_ || inter_up_) return false;
  inter_loaded_ = false;
  inter_up_ = true;
  ++inter_shown_;
  const double close_s = setting("close_after_s", 3);
  // The floor of 1 matters for a setting of 0: a counter of 0 fails the `> 0` test in frame_start,
  // and only a tap would close the overlay.
  inter_close_in_ = close_s < 0 ? -1 : std::max<std::int64_t>(1, std::llround(close_s * kFps));
  // Kept until the close, so that both ends of one showing follow the same setting.
  inter_answer_ = eng().global<Settings>().text(kSection, "answer", "both");
  if (inter_answer_ == "show" || inter_answer_ == "both") eng().post_async(answer("inter", "show"));
  return true;
}

void AdSdk::close_interstitial() {
  inter_up_ = false;
  inter_close_in_ = -1;
  if (inter_answer_ == "close" || inter_answer_ == "both") eng().post_async(answer("inter", "close"));
}

void AdSdk::frame_start() {
  Engine& e = eng();
  const std::uint64_t now = e.frame_number();
  // Answers due now, in request order; a load answer sets what it reports.
  for (size_t i = 0; i < pending_.size();) {
    // The index moves on only past an answer that is not due; after an erase the next one has slid
    // into the same place.
    if (pending_[i].due > now) {
      ++i;
      continue;
    }
    AsyncEvent ev = std::move(pending_[i].ev);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    const bool loaded = map_number(ev.map, "sta") == 1;
    if (map_text(ev.map, "type") == "banner") {
      banner_loaded_ = loaded;
    } else {
      inter_loading_ = false;
      inter_loaded_ = loaded;
    }
    e.post_async(std::move(ev));
  }

  // Read after the answers above, so a banner loaded in this frame counts at once. Only the change
  // from off to on is reported, so hiding and showing it again gives another impression.
  const bool on_display = banner_on_display();
  if (on_display && !banner_was_on_display_) {
    AsyncEvent ev = answer("ad_info", "");
    ev.map["ad_format"] = std::string("banner");
    e.post_async(std::move(ev));
  }
  banner_was_on_display_ = on_display;

  if (inter_up_) {
    // The press has to be read before swallow_input clears it. A counter of -1 is not decremented
    // and so never runs out.
    if (any_finger_pressed(e.input())) {
      close_interstitial();
      swallow_until_lift_ = true;
    } else if (inter_close_in_ > 0 && --inter_close_in_ == 0) {
      close_interstitial();
    }
    swallow_input(e.input());
    return;
  }
  if (swallow_until_lift_) {
    // The held state is read before the input is swallowed, so the frame of the lift is still
    // hidden from the game.
    swallow_until_lift_ = any_finger_held(e.input());
    swallow_input(e.input());
  }
}

void AdSdk::draw() {
  if (!banner_on_display() && !inter_up_) return;
  Engine& e = eng();
  Graphics& g = e.gfx();
  OverlayPen pen(g);
  // Drawn in display pixels, scaled to the screen layer's units.
  const double sx = e.display_w() > 0 ? e.gui_w() / e.display_w() : 1;
  // A display size of 0 gives scale 1 instead of a division by zero. With 540 units across 1080
  // pixels the horizontal scale is 0.5, and the 320-pixel banner is 160 units wide.
  const double sy = e.display_h() > 0 ? e.gui_h() / e.display_h() : 1;
  if (banner_on_display()) draw_banner(g, sx, sy);
  // Drawn last and opaque, so it covers the banner.
  if (inter_up_) draw_interstitial(g, sx, sy);
}

void AdSdk::draw_banner(Graphics& g, double sx, double sy) {
  const double l = banner_left(), t = banner_top();
  const double r = l + kBannerW, b = t + kBannerH;
  fill_rect(g, l * sx, t * sy, r * sx, b * sy, kBannerBack, 1);
  frame_rect(g, l * sx, t * sy, r * sx, b * sy, kInk, 2 * sx);
  label(g, (l + r) / 2 * sx, (t + b) / 2 * sy, "Advertisement", kInk);
}

void AdSdk::draw_interstitial(Graphics& g, double sx, double sy) {
  const double w = eng().display_w(), h = eng().display_h();
  fill_rect(g, 0, 0, w * sx, h * sy, kInterBack, 1);
  frame_rect(g, 16 * sx, 16 * sy, (w - 16) * sx, (h - 16) * sy, kWhite, 4 * sx);
  label(g, w / 2 * sx, h / 2 * sy, "Advertisement", kWhite);
  label(g, w / 2 * sx, (h / 2 + 48) * sy, "tap to close", kWhite);
}

}  // namespace plat
