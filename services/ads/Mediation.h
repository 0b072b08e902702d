#pragma once
// The persistent ad-mediation controller: starts the ad SDK (platform/ads), keeps the
// banner of the banner rooms placed and framed, keeps one interstitial loaded, paces
// interstitials, shows one when asked (custom event 10) or when a room outside
// `no_inter_list` is left for the main menu, calls the requester back, pauses and
// resumes all audio around the ad, opens the rate prompt and reports every step under
// "ads_counter".
//
// Timers (frames): 0 rate prompt; 1 banner request; 2 clears block_inter_due_to_voice;
// 3 places the banner for the current room; 5 interstitial load unless one is loaded;
// 10 the interstitial interval is over.
// Custom events: 0 hide the banner, 1 show it, 10 show an interstitial.
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/instance.h"

// The room lists that `Mediation` makes at its creation (room asset names).
struct MediationLists {
  std::vector<std::string> ads_list;       // rooms with a banner
  std::vector<std::string> no_inter_list;  // rooms whose leaving for the menu shows no interstitial
};
MediationLists& mediation_lists();

class Mediation : public plat::Instance {
  OBJECT(Mediation, plat::Instance)

 public:
  static constexpr int kRatePromptDelay = 5;    // frames after the menu's room start
  static constexpr int kFirstBanner = 5 * plat::kFps;
  static constexpr int kBannerRetry = 15 * plat::kFps;
  static constexpr int kFirstInterLoad = 30 * plat::kFps;
  static constexpr int kInterRetry = 15 * plat::kFps;
  static constexpr int kInterReload = 2 * plat::kFps;  // after an answer or an ask with nothing loaded
  static constexpr int kBannerAfterLoad = 10;           // frames
  static constexpr int kBannerAfterEntry = 40;          // frames
  static constexpr plat::Colour kFrameColour = 10944489;  // red 233, green 255, blue 166

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_user_event(int n) override;
  void on_async(const plat::AsyncEvent& ev) override;
  void on_room_start() override;
  void on_room_end() override;
  void on_draw() override {}
  void on_draw_gui_end() override;

  // Anchors the banner for a banner room, records its frame origin and shows it; any
  // other room changes nothing. Nothing either while a transition waits in
  // rm_universal_inter.
  void set_banner_position(const std::string& room);

  // For requesters: forget the callback registration, so that a late answer calls nobody.
  void clear_callback();
  // For a requester going on by itself because no answer came: resumes the audio that
  // was paused for the ad, at once, or when the ad on screen has gone.
  void resume_after_silence();
  // A show was asked of the SDK and neither "show" nor "close" has answered yet. No
  // second interstitial is asked meanwhile; an answer that has not come after
  // kLostAnswerFrames counts as lost, so ads do not stop for the rest of the run.
  bool inter_pending() const { return inter_asked_; }
  static constexpr int kLostAnswerFrames = 90 * plat::kFps;

  bool time_inter = false;  // the interstitial interval is over
  bool int_load = false;    // an interstitial is loaded (the SDK's last load answer)
  bool block_inter_due_to_voice = false;
  plat::InstId cb_obj = plat::kNoInstance;  // requester to call back; none
  int cb_ev = -1;                           // its custom event; -1 none
  double b_width = 0, b_height = 0;         // banner size, display pixels
  double xx_pad = 0, yy_pad = 0;            // left and top of the placed banner, display pixels
  int inter_count = 0;          // interstitials shown in this run
  int banner_count = 0;         // banner show requests that found a banner
  int banner_show_count = 0;    // frames with the banner on display
  int banner_change_count = 0;  // banner creatives displayed

 private:
  void call_back();
  void inter_answer(const std::string& action);
  void ad_gone();  // the interstitial is off screen: the waiting callback, then the audio
  void draw_banner_frame();

  bool inter_asked_ = false;
  int inter_asked_frames_ = 0;  // frames since the show was asked
  bool audio_paused_ = false;
  bool after_ad_ = false;          // answered while the ad is up: call back when it goes
  bool resume_when_gone_ = false;  // the audio comes back when no ad is on screen
};

// True when the room is in the list.
bool room_in(const std::vector<std::string>& list, const std::string& room);
