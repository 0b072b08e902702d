#pragma once
// One row of the gallery: a shelf (frame `numb` of its image) that makes its
// thumbnails in its first frame. It takes no touch.
#include "platform/runtime/instance.h"

class gallery_list_item : public plat::Instance {
  OBJECT(gallery_list_item, plat::Instance)

 public:
  void on_create() override;
  void on_begin_step() override;

  int numb = 0;     // row 0 to 4
  int col_cnt = 4;  // thumbnails in the row
  bool made = false;
  plat::InstId list = plat::kNoInstance;
};
