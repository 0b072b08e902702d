#pragma once
// The five buttons of the settings frame: an image with a text beside its
// picture, drawn with a soft shadow. They press and release as `button_parent`
// does; the release clicks and raises the action, custom event 15. Presses are
// refused while the no-connection notice is up.
//
// `btn_other_games` timer 0: the click's length after its action, it opens its
// address.
#include <string>

#include "shell/touch/button_parent.h"

class pc_btn_parent : public button_parent {
  OBJECT(pc_btn_parent, button_parent)

public:
  // Children set `key` (a switch also its frame) first, then call this: it
  // renders the text at the button's drawn width.
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;

  std::string key;         // the text's key of render_pc_text
  double font_size = 20;   // px
  double text_offset = 20; // px right of the origin to the text's centre
  int text_img = -1;       // owned

protected:
  // The button's text, before the "#" conversion.
  virtual std::string text() const;
  // Lets a child change the size and offset taken from the style.
  virtual void adjust_text(double &size, double &offset) const {
    (void)size;
    (void)offset;
  }
  // True while the button refuses presses (beyond the notice).
  virtual bool refused() const { return false; }
  virtual void action() {}
  // Sets the image by name and stops its animation.
  void use_image(const char *name);
};

// The sound switch: shows frame `voice`.
class btn_voice : public pc_btn_parent {
  OBJECT(btn_voice, pc_btn_parent)

public:
  void on_create() override;

protected:
  void action() override;
};

// The music switch: shows frame `music`; refused while `voice` is 0.
class btn_music : public pc_btn_parent {
  OBJECT(btn_music, pc_btn_parent)

public:
  void on_create() override;

protected:
  bool refused() const override;
  void action() override;
};

// The language button: the current language's own name; opens the language
// screen.
class lang : public pc_btn_parent {
  OBJECT(lang, pc_btn_parent)

public:
  void on_create() override;

protected:
  std::string text() const override;
  void action() override;
};

class btn_roadmap : public pc_btn_parent {
  OBJECT(btn_roadmap, pc_btn_parent)

public:
  void on_create() override;

protected:
  void action() override;
};

class btn_other_games : public pc_btn_parent {
  OBJECT(btn_other_games, pc_btn_parent)

public:
  void on_create() override;
  void on_timer(int n) override;

protected:
  void adjust_text(double &size, double &offset) const override;
  void action() override;
};

// Starts the menu music when it is silent and both switches are on; stops it
// otherwise.
void pc_music_rule();
