#pragma once
// The birds-attack controller: the level's sounds and background, the view (it shows
// the targets, glides back to the cannon, follows a ball and is dragged), the turns,
// the tutorial's wrong-hit voices, the trail layer the balls draw on, the particles of
// breaks and puffs, and the win.
//
// Turns: 0 level start, 1 showing the targets, 4 pause after a flight, 5 the view
// returns to the cannon, 2 the child's turn, 3 a ball in flight, 6 won.
// help_state: 0 the drum is locked (tutorial), 1 a wrong-colour hit happened, 2 free.
// Timers: 0 the win check, 1 the end of showing the targets, 2 the first frame.
// Custom event 0 restarts the room.
#include <array>

#include "platform/audio/audio.h"
#include "platform/particles/particles.h"
#include "shell/touch/mtObj.h"

enum class G14Sound { BallDestroy, BlockBreak, BlockImpact, Drum, Flask, Shoot, Stretch };

class g14_controller : public mtObj {
  OBJECT(g14_controller, mtObj)

 public:
  static constexpr double kWorld = 2880;   // px
  static constexpr double kZoom = 1.3;     // the view is widened this much in the first frame
  static constexpr int kBackTo = 30;       // frames after a resting ball before the view returns
  static constexpr double kParticleDepth = -110;  // in front of the blocks

  ~g14_controller() override;
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_end_step() override;
  void on_draw() override;
  void on_user_event(int n) override;
  void on_room_end() override;
  void on_touch_press() override;
  void on_global_release() override;

  // Plays one of the level's sounds (silent while the voice switch is off); -1 none.
  int play(G14Sound s, bool loop = false);
  void stop(G14Sound s);
  plat::SoundId sound(G14Sound s) const { return sounds_[static_cast<std::size_t>(s)]; }
  // A ball hit a block of another colour: the tutorial's ladder of voices and hints.
  void wrong_hit();
  // The trail layer, made again when the platform lost it.
  int trail_layer();
  void clear_trail();
  // A ball left a dot on the trail layer since it was last cleared.
  void trail_marked() { trail_marked_ = true; }
  // The largest right edge of the blocks (0 without any) + 100, at least the view's
  // width, within the world.
  double follow_bound() const;

  int turn = 0;
  int help_state = 2;
  int wrong_hit_count = 0;
  int backTo = 0;
  plat::InstId ball_to_follow = plat::kNoInstance;
  bool ball_destroyed_off_screen = false;
  bool do_not_follow_the_ball = false;
  double max_camera_ball_follow_x = kWorld;
  bool view_drag = false;
  int view_drag_finger = -1;
  double view_drag_x = 0, view_drag_finger_x = 0;
  bool game_over_flag = true;

  plat::ParticleSystem parts;
  plat::ParticleType puff, shard;

 private:
  void release();
  void make_trail();

  std::array<plat::SoundId, 7> sounds_{-1, -1, -1, -1, -1, -1, -1};
  int bg_ = -1;
  int trail_ = -1;
  bool trail_marked_ = false;  // an empty layer is not drawn: it would change no pixel
  bool released_ = false;
};

// Level 0 while the levels are played in order.
bool g14_tutorial();
