#pragma once
// The scene controllers of the shorts: one base, `short_contr`, and one object per
// scene, `short_0_contr` to `short_19_contr`, which the scene's room creates at its
// centre. The base publishes the stage centre and opens the scene with the shutters.
//
// Timers: 9 the introduction (armed by on_shutters_open).
#include <string>

#include "platform/runtime/instance.h"

class short_contr : public plat::Instance {
  OBJECT(short_contr, plat::Instance)

 public:
  static constexpr double kShuttersDepth = -1000;

  // `g_x`, `g_y` := its position; the shutters there, with `g_par_id` = this controller.
  void on_create() override;
  // The shutters have opened: the introduction starts a frame later (timer 9).
  virtual void on_shutters_open();

  std::string name;       // the scene's analytics name
  double koef = 1;        // the scene's weight
  double f_koef = 1;      // the running score
  bool finish_g = false;  // the scene is finished
};

// The scene pools and the dog of later scenes are reached through these; each does
// nothing until its scene is built.
struct ShortsSceneHooks {
  // Scene 1: its own touch pool takes touches again.
  static void (*enable_short_1_pool)();
  // Scene 7: the shutters open on the dog instead of the introduction (`scale_state` 1).
  static void (*start_short_7_dog)();
};

#define SHORT_SCENE_CONTR(N)                       \
  class short_##N##_contr : public short_contr {   \
    OBJECT(short_##N##_contr, short_contr)         \
  };

SHORT_SCENE_CONTR(0)
SHORT_SCENE_CONTR(2)
SHORT_SCENE_CONTR(3)
SHORT_SCENE_CONTR(4)
SHORT_SCENE_CONTR(5)
SHORT_SCENE_CONTR(6)
SHORT_SCENE_CONTR(8)
SHORT_SCENE_CONTR(9)
SHORT_SCENE_CONTR(10)
SHORT_SCENE_CONTR(11)
SHORT_SCENE_CONTR(12)
SHORT_SCENE_CONTR(13)
SHORT_SCENE_CONTR(14)
SHORT_SCENE_CONTR(15)
SHORT_SCENE_CONTR(16)
SHORT_SCENE_CONTR(17)
SHORT_SCENE_CONTR(18)
SHORT_SCENE_CONTR(19)

#undef SHORT_SCENE_CONTR

// The duck scene: its own pool comes back with the introduction.
class short_1_contr : public short_contr {
  OBJECT(short_1_contr, short_contr)

 public:
  void on_shutters_open() override;
};

// The introduction scene: the dog starts it, not timer 9.
class short_7_contr : public short_contr {
  OBJECT(short_7_contr, short_contr)

 public:
  void on_shutters_open() override;
};

// The controller type of a scene, 0 to 19; nullptr outside.
const plat::ObjectType* short_contr_type(int scene);
