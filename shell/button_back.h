#pragma once
// The one persistent back button.
#include "shell/mtObj.h"

class button_back : public mtObj {
  OBJECT(button_back, mtObj)

 public:
  void on_create() override;
};
