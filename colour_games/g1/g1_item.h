#pragma once
// The three objects of a task (`g1_item1` to `g1_item3`, children of
// `g1_item`). Each shows its image set at the task's table row, transparent
// until the first tap brushes it in (0.019 alpha a frame). Creating one plays
// an appearing sound and sets `soundPrev` to the click.
//
// Timers of `g1_item1`: 0 says the colour's name (handle in `sn5`), 1 brings
// object 2 and its outline. Timer 1 of `g1_item2` brings object 3 329 px to its
// right. Creating `g1_item3` opens the task: every object takes taps and the
// idle hint is armed.
//
// Custom event 15 (the tap): says the object's name into `soundPrev`; the first
// one also brushes it (a `g1_brush` at the object, depth -2000).
#include <string>

#include "shell/touch/button_parent.h"

class g1_item : public button_parent {
  OBJECT(g1_item, button_parent)

 public:
  static constexpr double kFadeIn = 0.019;

  void on_create() override;
  void on_step() override;
  // Refused while the task is still arriving.
  void on_touch_press() override;
  void on_user_event(int n) override;

  // The image set this object shows unless it changes it.
  virtual std::string default_set() const { return "spr_g1_item1"; }

  std::string image_set;  // the name of the image set shown (matched by name, so
                          // a missing image still names it)
  bool brushed = false;
  bool block_after_restart = true;  // every object holds the same value
};

class g1_item1 : public g1_item {
  OBJECT(g1_item1, g1_item)

 public:
  void on_create() override;
  void on_timer(int n) override;
  std::string default_set() const override { return "spr_g1_item1"; }
};

class g1_item2 : public g1_item {
  OBJECT(g1_item2, g1_item)

 public:
  void on_create() override;
  void on_timer(int n) override;
  std::string default_set() const override { return "spr_g1_item2"; }
  // True while it shows the jeans (blue in Italian).
  bool jeans() const;
};

class g1_item3 : public g1_item {
  OBJECT(g1_item3, g1_item)

 public:
  void on_create() override;
  std::string default_set() const override { return "spr_g1_item3"; }
};
