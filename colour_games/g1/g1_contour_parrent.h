#pragma once
// The outline of one object (`g1_contour1` to `g1_contour3` for objects 1 to 3;
// not touch-aware). It fades in (0.04 alpha a frame) and follows its object's
// press squash at 0.37 of the object's scale relative to `start_scale`. It
// draws a circle mark and its own outline frame, or one of the white special
// outlines of `spr_new_contour` for the twelfth colour, the blue of object 1
// and the jeans. Once its object is gone it draws nothing and keeps its scale.
#include "platform/runtime/instance.h"

class g1_item;

class g1_contour_parrent : public plat::Instance {
  OBJECT(g1_contour_parrent, plat::Instance)

 public:
  static constexpr double kFadeIn = 0.04;
  static constexpr double kScale = 0.37;  // the outline image against its object
  static constexpr double kMarkX = 16, kMarkY = -20;

  void on_create() override;
  void on_step() override;
  void on_draw() override;

  // The object this outline belongs to; nothing once it is gone.
  virtual g1_item* object() const { return nullptr; }
  // The special outline (a frame of `spr_new_contour`) for this object, -1 for
  // none.
  virtual int special_frame(const g1_item& item) const {
    (void)item;
    return -1;
  }
  virtual const char* outline_set() const { return "spr_g1_contour1"; }

  double scale_draw = 0.33;  // the circle mark against its object's scale
  double start_scale = 1;    // the object's horizontal scale when the outline was made
};

class g1_contour1 : public g1_contour_parrent {
  OBJECT(g1_contour1, g1_contour_parrent)

 public:
  g1_item* object() const override;
  int special_frame(const g1_item& item) const override;
  const char* outline_set() const override { return "spr_g1_contour1"; }
};

class g1_contour2 : public g1_contour_parrent {
  OBJECT(g1_contour2, g1_contour_parrent)

 public:
  g1_item* object() const override;
  int special_frame(const g1_item& item) const override;
  const char* outline_set() const override { return "spr_g1_contour2"; }
};

class g1_contour3 : public g1_contour_parrent {
  OBJECT(g1_contour3, g1_contour_parrent)

 public:
  g1_item* object() const override;
  int special_frame(const g1_item& item) const override;
  const char* outline_set() const override { return "spr_g1_contour3"; }
};
