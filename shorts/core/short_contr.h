#pragma once
// The scene controllers of the shorts: one base, `short_contr`, and one object per
// scene, `short_0_contr` to `short_19_contr`, which the scene's room creates at its
// centre. The base runs the life every scene shares from its row (short_scene_row):
// shutters, introduction, task, idle hints, the finish with its praise, the progress
// bar and the room end. A scene's own controller derives from its `short_N_contr` and
// overrides the hooks below; a handler it extends calls the base's where it keeps it.
//
// Timers: 9 the introduction (armed by on_shutters_open), 8 the introduction is over
// (armed by the hint hand), 10 the idle hint. Custom events: 0 and 1 the answers (the
// scene's), 2 finished, 3 the task voice is over.
#include <string>
#include <vector>

#include "platform/runtime/instance.h"
#include "shorts/core/short_scene_row.h"

class short_choice_btn;

class short_contr : public plat::Instance {
  OBJECT(short_contr, plat::Instance)

 public:
  static constexpr double kShuttersDepth = -1000;
  static constexpr int kHintRepeat = 14 * 60;  // frames between idle hints

  void on_create() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_room_end() override;
  void on_draw() override;

  // --- The hooks of a scene (defaults in brackets) ---
  // The shutters have opened [the introduction a frame later: timer 9].
  virtual void on_shutters_open();
  // Creation step 8 [`colors_list` from the row; no pieces]. Answer pieces start with
  // `mt_enable` = `is_game_restart`.
  virtual void make_pieces();
  // The introduction is over: the pieces take touches [nothing].
  virtual void set_pieces_touch(bool on);
  // The counted goal is reached: no more idle hints [false].
  virtual bool goal_reached() const;
  // The idle hint's cue with hint_voice() on a right piece not yet done, nothing when
  // none is left [a tap cue at the stage centre].
  virtual void hint_cue();
  // The scene's own steps of the finish, before the learning update [nothing].
  virtual void finish_steps();
  // Done so far toward the row's bar goal [0].
  virtual double bar_count() const;
  // The background [the row's image at the stage centre, at the stage scale].
  virtual void draw_backdrop();
  // The repeat-task button slides in [opacity 1, touch on, `intro_fin`].
  virtual void show_repeat_task_btn();
  // The end bar stands at `bar_y` this frame: its buttons travel with it [next and
  // restart at that y, opaque and taking touches; scene 1 places its copies].
  virtual void place_bar_buttons(double bar_y);
  // The voices [the row's keys with the target's name].
  virtual std::string intro_voice() const;
  virtual std::string task_voice() const;
  virtual std::string hint_voice() const;
  // The presenter's calls. An answer button was pressed, in place of its click
  // [`snd_short_all_yes`].
  virtual void answer_pressed(short_choice_btn& b);
  // The hint hand's cue voice has ended [nothing].
  virtual void on_hand_voice_end();
  // The grab of a tap cue in the room of scene 18 has ended: the scene shows the move
  // and sets the hand's `move_end` when it is done [nothing].
  virtual void start_grab_demo();

  // The scene this controller runs, 0 to 19, and its row.
  int scene() const { return scene_; }
  const ShortSceneRow& row() const { return short_scene_row(scene_); }
  // The praise voice the finish plays now; "" for none.
  std::string praise_voice();

  std::string name;       // the scene's analytics name
  double koef = 1;        // the scene's weight
  double f_koef = 1;      // the running score
  bool first_press = false;  // a piece was touched before the hints began
  bool finish_g = false;  // the scene is finished
  std::vector<int> colors_list;      // the colours of the pieces
  std::vector<int> forbidden_colors;  // never a distractor's colour
  int cnt = 0;
  int correct_answ_cnt = 0;

  // The progress bar: frame and fill images, the fill's size, the target, the value
  // shown and the easing step.
  int spr_bar = -1;
  int spr_fill = -1;
  double s_wid = 0, s_hei = 0;
  double progr = 0, temp_progr = 0, count = 0;

  int bg_image = -1;  // the background loaded at creation; -1 none

 protected:
  // Moves the bar's shown value one frame toward its target.
  void step_bar();
  void draw_bar();

 private:
  void intro_over();
  int scene_ = 0;
};

// Scenes 5, 6 and 19 have their own controllers (shorts/scenes/drag_one), scene 0 its
// own (shorts/scenes/doorman), scenes 10 and 13 to 17 theirs (shorts/scenes/tap_three),
// scenes 3 and 18 theirs (shorts/scenes/drag_place), scenes 2, 4 and 12 theirs (shorts/scenes/collect),
// scenes 8 and 9 theirs (shorts/scenes/counted_tap), scene 11 its own (shorts/scenes/lick),
// scene 1 its own (shorts/scenes/duck).

// The introduction scene, "dog_and_colors": a dog in the target colour zooms in, a voice
// names the colour and the child taps twice. Its handlers live with the scene, in
// shorts/scenes/introduction.
class short_7_contr : public short_contr {
  OBJECT(short_7_contr, short_contr)

 public:
  static constexpr int kVoiceWait = 60;      // frames from the dog's "start" to the talking cue
  static constexpr int kZoomOutAfter = 144;  // frames from the talking cue to the dog's zoom-out
  static constexpr int kBarkRearm = 8 * 60;  // the idle hint after a bark

  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_shutters_open() override;
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  bool goal_reached() const override;
  void hint_cue() override;
  double bar_count() const override;
  void answer_pressed(short_choice_btn& b) override;
  void on_hand_voice_end() override;

  plat::InstId dog = plat::kNoInstance;
  plat::InstId button = plat::kNoInstance;
};

// The controller type of a scene, 0 to 19; nullptr outside.
const plat::ObjectType* short_contr_type(int scene);
