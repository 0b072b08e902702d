#pragma once
// The dog of the introduction scene, painted in the target colour. It zooms in over the
// stage once the shutters have opened, starts the talking cue when its "start" ends and
// barks at each tap of the answer button; its final bark finishes the scene.
#include "platform/runtime/instance.h"

class short_7_dog : public plat::Instance {
  OBJECT(short_7_dog, plat::Instance)

 public:
  static constexpr double kZoomStep = 0.06;  // times the stage scale, a frame
  static constexpr double kRise = 17;        // times the stage scale, a frame
  static constexpr double kZoomed = 3;       // times the stage scale

  void on_create() override;
  void on_step() override;
  // 10: zoom out.
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_draw() override;

  // The dog's loop again, unless it already plays.
  static void start_loop();

  plat::InstId contr = plat::kNoInstance;  // the scene's controller
  int col = 0;          // its colour
  int scale_state = 0;  // 0 at rest, 1 zooming in, -1 zooming out
};
