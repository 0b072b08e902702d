#pragma once
// The two text links under the settings frame. Their rendered text is their own
// image, so the hit area is the text. A release over a held link clicks; online
// it raises the action (custom event 15), offline it shows the no-connection
// notice.
//
// Custom event 15 arms timer 1: the click's length while `voice` is 1, else 1
// frame. Timer 1 reports ("new_mnt", "press", <name>, <room>) and opens the
// link's address.
#include <string>

#include "shell/touch/mtObj.h"

class link_parent : public mtObj {
  OBJECT(link_parent, mtObj)

public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_touch_press() override;
  void on_touch_release_over() override;
  void on_user_event(int n) override;
  void on_timer(int n) override;
  void on_draw() override;

  bool held = false;

protected:
  // The text's key of render_pc_text, also the report's third part.
  virtual std::string key() const { return ""; }
  virtual std::string address() const { return ""; }
};

class link_privacy_policy : public link_parent {
  OBJECT(link_privacy_policy, link_parent)

protected:
  std::string key() const override { return "privacy_policy"; }
  std::string address() const override;
};

class link_terms_of_use : public link_parent {
  OBJECT(link_terms_of_use, link_parent)

protected:
  std::string key() const override { return "terms_of_use"; }
  std::string address() const override;
};
