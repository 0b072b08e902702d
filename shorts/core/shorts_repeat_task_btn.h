#pragma once
// The repeat-task button of a short: the task again, with the hint hand. It waits above
// the stage, unseen through the stage clip, until the controller has told the task, then
// slides down into place. Scene 1's copy calls the routines below.
#include "platform/runtime/instance.h"
#include "shell/touch/btn.h"

class shorts_repeat_task_btn : public btn {
  OBJECT(shorts_repeat_task_btn, btn)

 public:
  static constexpr double kDepth = -991;
  static constexpr const char* kImage = "spr_btn_repeat_task";
  static constexpr double kScale = 0.85;  // of the stage scale
  static constexpr double kSpeed = 5;     // units per frame into place
  static constexpr double kAbove = 260;   // its place above the stage centre, stage units

  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;

  plat::InstId par_id = plat::kNoInstance;  // the scene's controller
  bool intro_fin = false;                   // the task has been told
};

// No press while the short is finished or a voice-file line plays.
bool short_repeat_refused(plat::InstId contr);
// The hint at once (the controller's timer 10 to one frame) when it is armed and the
// hand is hidden and, with `bear_away`, the bear too; the two reports in every case.
void short_repeat_action(plat::InstId contr, bool bear_away);
