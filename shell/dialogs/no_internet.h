#pragma once
// The no-connection notice: a small banner with "please check your Internet
// connection", in the language being downloaded when a language pack failed (then
// with a spoken hint). It closes after 3 s or one frame after a press outside it.
#include "shell/touch/mtObj.h"

// The spoken hint of the last notice, kept across notices so a new one stops it.
struct NoInternetGlobals {
  int previous_selected_lang = -1;  // voice handle; -1 none
};
NoInternetGlobals& no_internet_globals();

class no_internet : public mtObj {
  OBJECT(no_internet, mtObj)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_global_press() override;
  void on_draw() override;
  void on_draw_end() override;

  // Draws the notice: its image, the banner above it and the text below.
  void draw();

  bool creating = false;                  // the text image exists
  bool try_to_download_language = false;  // set by the creator: a language pack failed
  bool close_minigame_on_destroy = false; // set by the creator: closing leaves for the main menu
  bool draw_late = false;                 // drawn at the end of the room's drawing
  double banner_scale_x = 0.45, banner_scale_y = 0.35;
  double text_scale_x = 1, text_scale_y = 1;
  double text_y = 85;  // room units from the notice down to the text's centre
  int text_img = -1;   // the rendered text, owned
};
