#pragma once
// The ad-mediation SDK, desktop form: a stand-in provider with the calls and answers
// of a real one.
//
// Banner: a framed area that says it is an advertisement, kBannerW x kBannerH display
// pixels, placed by its anchor at a corner or an edge's centre of the display.
// Interstitial: a full-screen stand-in; while it is up every touch (and the back key)
// is swallowed; it closes by itself after [ads] close_after_s or at a tap.
//
// Answers reach the game inside the frame loop as asynchronous events of kind
// kAsyncKind whose map holds "id" = kId and:
//   "type" "banner", "action" "load", "sta" 1 (loaded) or 0 (no fill);
//   "type" "inter",  "action" "load", "sta" 1 or 0;
//   "type" "inter",  "action" "show" as it comes up, "close" as it goes ([ads] answer);
//   "type" "ad_info", "ad_format" "banner": a banner impression (the banner came on display).
//   "type" kConsentType, "action" kConsentAgeGate (the SDK asks for an age gate) or
//   kConsentReady (the consent value can be read).
//
// Platform settings, read at each request (section [ads]): banner_fill, inter_fill
// (1 fills, 0 answers no fill; default 1), load_delay_s (seconds from a request to its
// load answer, default 1), answer (what the shown interstitial reports: "both", as real
// SDKs do, "show" when it comes up and "close" when it goes; "show" or "close" only
// that one; "none" nothing; default "both"), close_after_s
// (seconds before it closes by itself, default 3; negative: only a tap closes it),
// app_key, token1, token2 (read by the game and passed to start()), consent_news (the
// consent answers sent after start(), a comma-separated list of kConsentAgeGate and
// kConsentReady, in order, each load_delay_s after the last; default none),
// consent_value (what consent_value() reads, default 1). Delays count frames, kFps to
// the second.
//
// Reached as eng().global<plat::AdSdk>(); frame-thread calls only. Calls before
// start() do nothing (the size queries excepted).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

namespace plat {

class Graphics;

class AdSdk {
 public:
  static constexpr const char* kAsyncKind = "ads";
  static constexpr const char* kId = "ad_mediation";
  static constexpr const char* kConsentType = "consent";
  static constexpr const char* kConsentAgeGate = "age_gate";
  static constexpr const char* kConsentReady = "ready";
  static constexpr int kBannerW = 320;  // display pixels
  static constexpr int kBannerH = 50;
  // Anchor codes.
  static constexpr int kRight = 1, kCentre = 2, kLeft = 3;
  static constexpr int kTop = 4, kBottom = 5;

  AdSdk() = default;
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  // A key of other than 8 lower-case hexadecimal digits, or a token of other than 16
  // lower-case letters and digits, is logged once (the stand-in starts anyway).
  // `mode` and `extra` are accepted for the callers' sake. A second call does nothing.
  void start(const std::string& app_key, int mode, const std::string& token1, const std::string& token2,
             const std::string& extra);
  bool started() const { return started_; }
  const std::string& app_key() const { return app_key_; }

  // --- Banner ---
  double banner_width() const { return kBannerW; }   // display pixels
  double banner_height() const { return kBannerH; }  // display pixels
  // Requests a banner; its load answer follows after load_delay_s.
  void add_banner(const std::string& placement);
  // 1 when a banner is loaded, else 0.
  int banner_loaded() const { return banner_loaded_ ? 1 : 0; }
  // Loaded and set visible.
  bool banner_on_display() const { return started_ && banner_loaded_ && banner_visible_; }
  // Horizontal kRight, kCentre or kLeft; vertical kTop or kBottom. Other codes are ignored.
  void set_banner_anchor(int horizontal, int vertical);
  int banner_h_anchor() const { return h_anchor_; }
  int banner_v_anchor() const { return v_anchor_; }
  void show_banner();
  void hide_banner();
  bool banner_visible() const { return banner_visible_; }
  // Left and top of the banner in display pixels, by its anchor.
  double banner_left() const;
  double banner_top() const;

  // --- Interstitial ---
  // Requests one; ignored while a load is pending. Its answer follows after load_delay_s.
  void load_interstitial();
  bool interstitial_loaded() const { return inter_loaded_; }
  // Puts the loaded interstitial up; false (and nothing shown, nothing answered) when
  // none is loaded or one is up already. Showing uses the loaded one up.
  bool show_interstitial(const std::string& placement);
  bool interstitial_up() const { return inter_up_; }
  int interstitials_shown() const { return inter_shown_; }

  // --- The user ---
  // Whole years; negative: unknown.
  void set_user_age(int years) { user_age_ = years; }
  int user_age() const { return user_age_; }
  // The user's consent value, readable once kConsentReady came ([ads] consent_value).
  int consent_value() const;

 private:
  struct Pending {
    std::uint64_t due = 0;  // frame number at which it is posted
    AsyncEvent ev;
  };
  void frame_start();
  void draw();
  void draw_banner(Graphics& g, double sx, double sy);
  void draw_interstitial(Graphics& g, double sx, double sy);
  void close_interstitial();
  void post_later(double seconds, AsyncEvent ev);
  AsyncEvent answer(const std::string& type, const std::string& action) const;

  bool started_ = false;
  std::string app_key_;
  bool banner_loaded_ = false;
  bool banner_visible_ = false;
  bool banner_was_on_display_ = false;  // last frame's state, for the impression answer
  int h_anchor_ = kCentre, v_anchor_ = kBottom;
  bool inter_loading_ = false;
  bool inter_loaded_ = false;
  bool inter_up_ = false;
  std::int64_t inter_close_in_ = -1;  // frames until the stand-in closes itself; -1 never
  std::string inter_answer_;          // the answer setting in force when it was shown
  bool swallow_until_lift_ = false;   // the tap that closed it has not been lifted yet
  int inter_shown_ = 0;
  int user_age_ = -1;
  std::vector<Pending> pending_;
};

}  // namespace plat
