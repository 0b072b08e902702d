#pragma once
// The repeat-task button of a short: the task again, with the hint hand. It waits above
// the stage until the controller has told the task.
#include "platform/runtime/instance.h"

class shorts_repeat_task_btn : public plat::Instance {
  OBJECT(shorts_repeat_task_btn, plat::Instance)

 public:
  static constexpr double kDepth = -991;

  plat::InstId par_id = plat::kNoInstance;  // the scene's controller
  bool intro_fin = false;                   // the task has been told
};
