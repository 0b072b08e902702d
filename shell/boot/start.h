#pragma once
// The boot object of `room_start`: shows the logo while the shipped assets are put
// in place, creates the persistent controllers once both are done, waits for the
// remote configuration on a first launch, then opens the language screen or the
// main menu.
//
// Timers: 0 leaving, 1 controllers made, 2 assets ready (1 s after the copy
// answer), 3 copy time-out. Custom events: 1 creates the controllers, 0 arms the
// leaving wait.
#include "platform/runtime/instance.h"

class start : public plat::Instance {
  OBJECT(start, plat::Instance)

 public:
  // Without the logo art the logo is this many frames of a blank stand-in.
  static constexpr int kStandInLogoFrames = 90;
  // A launch whose copy answer never comes goes on after this many frames (10 s).
  static constexpr int kCopyTimeoutFrames = 600;

  void on_create() override;
  void on_async(const plat::AsyncEvent& ev) override;
  void on_timer(int n) override;
  void on_step() override;
  void on_animation_end() override;
  void on_user_event(int n) override;
  void on_draw() override;

  bool assets_init = false;     // the asset copy has been reported
  bool start_optimize = false;  // this run is the first launch

 private:
  int logo_frames() const;
  bool logo_exists() const;
  void assets_ready();
  void leave();

  bool copy_taken_ = false;       // one copy answer (or the time-out) per launch
  bool objects_created_ = false;  // custom event 1 runs once
};
