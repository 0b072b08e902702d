#pragma once
// A roadmap text: a heading or a description, tinted blue. The room gives the
// text and the alignment after the creation; at timer 0 the text renders and
// the object moves so that the text's top stands at the placed y (and,
// left-aligned, its left edge at the placed x). Nothing is drawn before.
#include <string>

#include "platform/runtime/instance.h"

class roadmap_text_parent : public plat::Instance {
  OBJECT(roadmap_text_parent, plat::Instance)

public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_timer(int n) override;
  void on_draw() override;

  // The text's size in px.
  virtual double text_size() const { return 20; }

  std::string text;
  std::string align = "center"; // or "left"
  int text_img = -1;            // owned; -1 until rendered
  bool rendered = false;
};

class roadmap_head_text : public roadmap_text_parent {
  OBJECT(roadmap_head_text, roadmap_text_parent)

public:
  double text_size() const override { return 24; }
};

class roadmap_desc_text : public roadmap_text_parent {
  OBJECT(roadmap_desc_text, roadmap_text_parent)

public:
  double text_size() const override { return 12; }
};
