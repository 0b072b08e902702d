#pragma once
// The language screen's controller, placed in `room_language`. It picks the language
// by itself on a first launch (English and Russian at once, any other offered one by
// download), otherwise shows the list; a failed first download leads to the fallback
// menu. While a pack downloads only the bar shows.
//
// Custom events: 0 the list, 1 download `language_to_load`, 2 apply it, 3 failure,
// 4 the fallback menu, 5 route (fallback menu or list).
#include <string>
#include <vector>

#include "front_end/packs/progress_blend.h"
#include "platform/runtime/instance.h"

class controller_language : public plat::Instance {
  OBJECT(controller_language, plat::Instance)

 public:
  static constexpr int kPollFrames = 120;  // the network poll, 2 s
  static constexpr double kBarWidth = 500, kBarHeight = 85;
  static constexpr double kBarX = 262, kBarY = 260;

  void on_create() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_async(const plat::AsyncEvent& ev) override;
  void on_room_end() override;
  void on_draw() override;

  // The offered codes in display order; the list may move one to the front.
  std::vector<std::string> lang_arr;
  bool loading = false;
  double pr_max = 0, pr_cur = 0;
  double shown = 0;  // the share drawn last
  ProgressBlend blend;
  bool alt_menu = true;  // the list has not been shown yet in this room
  bool is_network_connected = false;
  std::string locale;

 private:
  void show_list();
  void download();
  void apply();
  void failure();
  void fallback_menu();
  void route();
  void take_answer(const plat::ValueMap& map);
};

// The language event of a tap or an apply, in the form of the moment: the first
// choice's while no language is chosen, the parent corner's after.
void send_language_event(const std::string& event, const std::string& code);
// "lang_new.ini" [main]: one key.
void write_lang_new(const std::string& key, const std::string& text);
void write_lang_new(const std::string& key, double number);
// A code the screen offers; nothing else is downloaded or applied.
bool offered_language(const std::string& code);
// The no-connection notice for a language that could not be fetched, unless one is up.
void language_no_internet();
// The network as the controller last read it (the device's own without a controller).
bool language_network();
