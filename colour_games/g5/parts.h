#pragma once
// One region of the open picture: a frame of the picture's region set, hit by
// its exact shape, tinted with its colour (white while unpainted). A press
// paints it with the colour in use and saves the picture at once.
#include "shell/touch/mtObj.h"

class parts : public mtObj {
  OBJECT(parts, mtObj)

 public:
  void on_create() override;
  void on_touch_press() override;

  int region() const { return static_cast<int>(image_index); }

  bool tap = false;  // painted since the picture opened
};
