#pragma once
// The promo video of the colouring app (room rm_qb_promo): the video with its music
// and a voice line; when it ends or is closed, its last picture becomes a blurred,
// darkened still, the phone and the install button slide up, a second line plays and
// the close button fades in. Install opens the app's store page; closing or the back
// key leaves for the main menu.
//
// Custom events: 0 blur pass, 1 start, 2 end still, 3 leave, 4 install.
#include "platform/runtime/instance.h"

class qb_promo_control : public plat::Instance {
  OBJECT(qb_promo_control, plat::Instance)

 public:
  static constexpr const char* kVideo = "qb_promo.mp4";

  ~qb_promo_control() override;
  void on_create() override;
  void on_room_start() override;
  void on_async(const plat::AsyncEvent& ev) override;
  void on_timer(int n) override;
  void on_key_press(int key) override;
  void on_step() override;
  void on_user_event(int n) override;
  void on_draw() override;
  void on_room_end() override;

  // The view's edges, taken at creation.
  double view_x = 0, view_y = 0, view_x_end = 1024, view_y_end = 575;
  int move = 0;            // 0 while the video runs, then frames of the ending up to 33
  int spr_blur_back = -1;  // the still: a render target; -1 none
  int shd_qb_blur = -1;
  double pix_s = 1.0 / 1024;
  int video = 0;  // the player's handle; 0 none
  plat::InstId close_btn = plat::kNoInstance, install_btn = plat::kNoInstance;
  double install_start_y = 0;

 private:
  void free_still();
  void close_video();
};
