/*
 * Builds the road ahead of the bear and fills it. Creation resets the race globals, makes the
 * bear, scenery and first pieces, and builds the button fan; the step handler then lays more
 * whenever too few pieces exist: single plain ones until the entrance voice has run its length,
 * obstacle segments after that, and finish segments once the progress bar is full. Pieces are
 * chained through rv, the height where the next one joins, and plat, its number. Whatever stands
 * on the road is recorded on the piece laid last, so a piece must be laid before its objects.
 */
#include "action_games/race/race_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_btn.h"
#include "action_games/race/race_bush.h"
#include "action_games/race/race_col_checker.h"
#include "action_games/race/race_draw_spr.h"
#include "action_games/race/race_finish.h"
#include "action_games/race/race_globals.h"
#include "action_games/race/race_item.h"
#include "action_games/race/race_noise.h"
#include "action_games/race/race_obstacles.h"
#include "action_games/race/race_progress.h"
#include "action_games/race/race_road.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/debug.h"
#include "shell/game_over/create_game_over.h"
#include "shell/globals.h"
#include "shell/hints/hand_help.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kEps = 1e-5;
constexpr double kBearLeft = 200;
constexpr int kFinishPieces = 12, kFinishFlat = 10;
constexpr int kEndDelay = 20;

// Every race object the controller takes with it when it goes.
void destroy_race_instances() {
  plat::Engine& e = plat::eng();
  e.destroy_all<race_bear>();
  e.destroy_all<race_flask>();
  e.destroy_all<race_btn>();
  e.destroy_all<race_btn_mask>();
  e.destroy_all<race_progress>();
  e.destroy_all<race_road>();
  e.destroy_all<race_bush>();
  e.destroy_all<race_cloud>();
  e.destroy_all<race_hill>();
  e.destroy_all<race_sky>();
  e.destroy_all<race_col_checker>();
  e.destroy_all<race_barrier>();
  e.destroy_all<race_barrel>();
  e.destroy_all<race_spring>();
  e.destroy_all<race_fork>();
  e.destroy_all<race_loop>();
  e.destroy_all<race_ramp>();
  e.destroy_all<race_barrel_part>();
  e.destroy_all<race_loop_draw>();
  e.destroy_all<race_item>();
  e.destroy_all<race_drop>();
  e.destroy_all<race_finish>();
  e.destroy_all<race_draw_spr>();
}

// Clearing the handle makes a second stop do nothing.
void stop_voice(int& voice) {
  if (voice >= 0) game_audio().stop(voice);
  voice = -1;
}

void stop_sound(const char* name) {
  const int s = sound_named(name);
  if (s >= 0) game_audio().stop(s);
}

// Colour and angle are set in the initialiser, ahead of event 0, so the obstacle's set-up there
// finds them in place.
template <class T>
plat::Instance* make_obstacle(double x, double y, int col, double angle) {
  T* o = plat::eng().create<T>(x, y, kRaceObstacleDepth, [&](T& t) {
    t.col = col;
    t.image_angle = angle;
  });
  o->user_event(0);
  return o;
}

}  // namespace

// The loop (4) joins at level 2, the fork (3) at level 3 and the barrier (0) from level 4 on.
std::vector<int> race_obstacle_types(int level) {
  if (level <= 1) return {1, 2, 5};
  if (level == 2) return {1, 2, 4, 5};
  if (level == 3) return {1, 2, 3, 4, 5};
  return {0, 1, 2, 3, 4, 5};
}

// A length must stay above the segment's last bottle index in lay_obstacle_segment (9, 11 or 12),
// or that bottle is never laid.
int race_segment_length(int type) {
  switch (type) {
    case 3:
    case 5: return 15;
    case 4: return 14;
    default: return 13;
  }
}

// Gives -1 both for a missing key and for a stored number whose image has since been deleted, so
// callers need only one test.
int race_cached_image(const char* key) {
  plat::Engine& e = plat::eng();
  const auto it = e.vars().find(key);
  if (it == e.vars().end()) return -1;
  const int image = static_cast<int>(plat::value_number(it->second));
  return e.gfx().image_exists(image) ? image : -1;
}

double race_control::height(std::int64_t g) const { return race_height(static_cast<std::uint64_t>(g), seed); }

void race_control::on_create() {
  plat::Engine& e = plat::eng();
  send_event("bear_race", "enter");
  send_event("bear_race", "level", "1");
  if (shell_globals().music != 0) {
    stop_sound("snd_music");
    theme_voice = snd("msc_race_theme", true);
  }
  enter_vo = snd("en_bear_race_enter");
  // Length of the entrance voice in frames, rounded up; kEps keeps a product like 90.000000001 at
  // 90 instead of 91. Without a voice the count is 0 and runs out on the first step.
  vo_counter = enter_vo >= 0 ? static_cast<int>(std::ceil(game_audio().length(enter_vo) * plat::kFps - kEps)) : 0;

  start = false;
  seed = static_cast<std::uint64_t>(e.rng().irandom_range(0, kSeedMax));
  adding_portion = 0.04;
  angle = 0;
  end_game = 0;
  timer_help = -1;
  prev_passed = false;
  col_arr.clear();
  correct_col = 0;
  prev_correct_col = -1;
  correct_col_match_count = 0;
  task_voice = -1;
  exiting = false;
  // Cleared before the bear and the buttons exist, so a camera corner left from an earlier race
  // does not reach them.
  race_globals() = RaceGlobals{};

  e.create<race_progress>(race_progress::kX, race_progress::kY, race_progress::kDepth);
  e.create<race_bear>(x - kBearLeft, y, race_bear::kDepth);
  create_sky_and_clouds(x, y);
  load_sprite("spr_grass_front", "race_game/spr_grass_front_part.png");
  load_sprite("spr_road_part", "race_game/spr_road_part.png", 0, 2);

  // The eight flat pieces -2 to 5 all lie at sample 0, giving the bear level ground. Pieces 6 to 9
  // then use samples 1 to 8, two each.
  gx = 0;
  rv = height(0);
  gx = 1;
  bush_road_counter = static_cast<int>(e.rng().irandom(4));
  bush_bg_counter = static_cast<int>(e.rng().irandom(2));
  for (int n = -2; n <= 9; ++n) {
    if (n >= 6) {
      create_road(n);
    } else {
      create_road_flat(n);
    }
  }
  // One past the last piece of the loop above; the two must change together.
  plat = 10;
  create_hills(hills, y);
  user_event(3);
}

race_road* race_control::last_piece() const { return plat::eng().find_as<race_road>(part); }

// Adds the id to the dest list of the newest piece; does nothing when that piece or the instance
// is missing.
void race_control::record(plat::Instance* inst) {
  if (race_road* p = last_piece(); p && inst) p->dest.push_back(inst->id());
}

// A piece has three heights: the left end is the old rv, the middle and right end are new samples.
// Piece 6 takes samples 1 and 2 and leaves rv at sample 2, where piece 7 begins, so the road has
// no steps. The angle is read only after event 0 has run on the finished heights.
void race_control::create_road(int n) {
  plat::Engine& e = plat::eng();
  race_road* r = e.create<race_road>(kPiece * n, rv, race_road::kDepth, [&](race_road& p) {
    p.dig = n;
    p.py[0] = rv;
  });
  for (size_t k = 1; k <= 2; ++k) {
    rv = height(gx);
    ++gx;
    r->py[k] = rv;
  }
  r->user_event(0);
  part = r->id();
  angle = r->image_angle;
  generate_bush(kPiece * n + 96, r->py[1] + 25, n);
}

// Leaves rv and gx alone, so after a flat run the noise goes on from its next sample and joins at
// the same height.
void race_control::create_road_flat(int n) {
  plat::Engine& e = plat::eng();
  race_road* r = e.create<race_road>(kPiece * n, rv, race_road::kDepth, [&](race_road& p) {
    p.dig = n;
    p.py = {rv, rv, rv};
  });
  r->user_event(0);
  part = r->id();
  angle = 0;
  generate_bush(kPiece * n + 96, r->py[1] + 20, n);
}

// Each counter holds the piece number where the next bush is due. Roadside bushes come 5 to 10
// pieces apart, grass bushes 2 or 3, the latter shifted up to 20 sideways and up to 200 down.
void race_control::generate_bush(double bx, double by, int n) {
  plat::Engine& e = plat::eng();
  plat::Random& r = e.rng();
  if (bush_road_counter <= n) {
    const std::string k = std::to_string(r.irandom(1));
    const int image = load_sprite("spr_bush_road_" + k, "race_game/bush_front/spr_bush_road_" + k + ".png", 1, 2);
    record(e.create<race_bush>(bx, by, race_bush::kRoadDepth, [&](race_bush& b) { b.sprite_index = image; }));
    bush_road_counter += 5 + static_cast<int>(r.irandom(5));
  }
  if (bush_bg_counter <= n) {
    const double dx = 2.0 * static_cast<double>(r.irandom_range(-10, 10));
    const double dy = 5.0 * static_cast<double>(r.irandom(40));
    const std::string k = std::to_string(r.irandom(2));
    const int image = load_sprite("spr_bush_" + k, "race_game/bush_front/spr_bush_" + k + ".png", 1, 0);
    record(e.create<race_bush>(bx + dx, by - 20 + dy, race_bush::kGrassDepth,
                               [&](race_bush& b) { b.sprite_index = image; }));
    bush_bg_counter += r.irandom(1) == 0 ? 2 : 3;
  }
}

plat::Instance* race_control::generate_indicator(double lx, double ly, double d, int colour) {
  race_col_checker* lamp =
      plat::eng().create<race_col_checker>(lx, ly, d, [&](race_col_checker& c) { c.color = colour; });
  record(lamp);
  return lamp;
}

plat::Instance* race_control::generate_item(double ix, double iy) {
  race_item* item = plat::eng().create<race_item>(ix, iy, race_item::kDepth);
  record(item);
  return item;
}

int race_control::level() const {
  const race_progress* p = plat::eng().first<race_progress>();
  return p ? p->level : 1;
}

// Lets a colour come twice in a row but not three times: after 2, 2 the match count is 1, so the
// loop redraws until it gets something else. The size test matters, since with a single colour
// that loop would not end.
void race_control::pick_target() {
  if (col_arr.empty()) return;
  plat::Random& r = plat::eng().rng();
  if (correct_col_match_count < 1 || col_arr.size() < 2) {
    correct_col = r.choose(col_arr);
    correct_col_match_count = correct_col == prev_correct_col ? 1 : 0;
  } else {
    do {
      correct_col = r.choose(col_arr);
    } while (correct_col == prev_correct_col);
    correct_col_match_count = 0;
  }
  prev_correct_col = correct_col;
}

// Positions are piece indexes within the segment. The lamp index must stay below the obstacle
// index, because the lamp receives the obstacle's id when the obstacle is laid. For a barrel the
// lamp is at piece 0 and the barrel in the middle of piece 2, 2 * 192 + 96 = 480 units on.
void race_control::lay_obstacle_segment(int type) {
  pick_target();
  const int length = race_segment_length(type);
  // Fork, loop and ramp stand on level ground, so h, the right-end height, equals the whole
  // piece's height where they use it.
  const int flat = type >= 3 ? 10 : 0;
  const int lamp_at = type >= 3 ? 1 : 0;
  const int obstacle_at = type <= 2 ? 2 : type == 4 ? 4 : 5;
  const int bottle_at = type <= 2 ? 9 : type == 4 ? 11 : 12;
  plat::Instance* lamp = nullptr;
  for (int c = 0; c < length; ++c) {
    const int n = plat + c;
    if (c < flat) {
      create_road_flat(n);
    } else {
      create_road(n);
    }
    const race_road* p = last_piece();
    const double px = kPiece * n, h = rv;
    const auto& py = p->py;
    if (c == lamp_at) {
      lamp = type <= 2 ? generate_indicator(px, py[0] - 14, race_col_checker::kDepth, correct_col)
                       : generate_indicator(px - 50, h - 16, race_col_checker::kDepth, correct_col);
    }
    if (c == obstacle_at) {
      plat::Instance* o = nullptr;
      switch (type) {
        case 0: o = make_obstacle<race_barrier>(px + 96, py[1] + 34, correct_col, 0); break;
        case 1: o = make_obstacle<race_barrel>(px + 96, py[1] - 30, correct_col, angle); break;
        case 2: o = make_obstacle<race_spring>(px + 96, py[1] + 16, correct_col, angle); break;
        case 3: o = make_obstacle<race_fork>(px, h - 32, correct_col, 0); break;
        case 4: o = make_obstacle<race_loop>(px, h - 110, correct_col, 0); break;
        default: o = make_obstacle<race_ramp>(px - 384, h - 32, correct_col, 0); break;
      }
      record(o);
      if (auto* l = static_cast<race_col_checker*>(lamp)) l->creator = o->id();
      // Five bottles for types 2 and up: a rising line after a spring, an arch over a fork or
      // loop, a level row for a ramp. y grows downwards, so over a loop the outer bottles hang 13
      // * 4 = 52 lower than the middle one.
      for (int j = 0; j < 5 && type >= 2; ++j) {
        const double dj = j - 2;
        plat::Instance* b = nullptr;
        switch (type) {
          case 2: b = generate_item(px + 180 + 40 * j, py[1] - 200 - 50 * j); break;
          case 3: b = generate_item(px + 50 * dj, h - 180 + 4 * dj * dj); break;
          case 4: b = generate_item(px - 5 + 50 * dj, h - 260 + 13 * dj * dj); break;
          default: b = generate_item(px - 384 + 480 + 55 * j, h - 210); break;
        }
        static_cast<race_item*>(b)->ang = 50.0 * j;
      }
    }
    if (c == bottle_at) generate_item(px + 96, py[1] - 50);
  }
  plat += length;
  // No lamp lit since the previous segment was laid arms the hint, which includes the first
  // segment. The flag is then cleared for the lamp just placed.
  if (!prev_passed) timer_help = kHelpDelay;
  prev_passed = false;
}

void race_control::lay_finish_segment() {
  plat::Engine& e = plat::eng();
  for (int c = 0; c < kFinishPieces; ++c) {
    const int n = plat + c;
    if (c < kFinishFlat) {
      create_road_flat(n);
    } else {
      create_road(n);
    }
    race_road* p = last_piece();
    if (c == 0) p->start = true;
    if (c == 3) record(e.create<race_finish>(kPiece * n, rv - 30, race_finish::kDepth));
  }
  plat += kFinishPieces;
}

// Orange never shares a list with red or yellow, nor lightblue with blue. Levels 1, 3 and 5 give
// 2, 3 and 4 buttons. At level 6 the band colour is 1: the list {1, 4, 3, 6} drops to three
// entries, one short of four, and 0 is added. The shortage is never more than one, so the loop
// stops after one colour.
std::vector<int> race_button_colours(int level, plat::Random& r) {
  const int n = std::clamp(2 + (level - 1) / 2, 2, 4);
  std::vector<int> list;
  if (r.irandom(1) == 0) {
    list = {0, 2};
  } else {
    list = {1};
  }
  list.push_back(r.irandom(1) == 0 ? 4 : 5);
  list.push_back(3);
  list.push_back(6);
  list.erase(std::remove(list.begin(), list.end(), kRaceColours - level), list.end());
  r.shuffle(list);
  if (static_cast<int>(list.size()) < n) {
    for (int c = 0; c < kRaceColours; ++c) {
      if (std::find(list.begin(), list.end(), c) == list.end()) {
        list.push_back(c);
        ssd("Add color");
        break;
      }
    }
  }
  if (static_cast<int>(list.size()) > n) list.resize(static_cast<size_t>(n));
  return list;
}

void race_control::build_fan() {
  plat::Engine& e = plat::eng();
  col_arr = race_button_colours(level(), e.rng());
  // The old fan takes its buttons with it, so it goes before the new one is laid. Targets are
  // drawn from the same col_arr, which gives them a matching button.
  e.destroy_all<race_btn_mask>();
  const ViewGlobals& v = view_globals();
  race_btn_mask* fan = e.create<race_btn_mask>(v.view_width - 3, v.view_height - 3, race_btn_mask::kDepth,
                                               [&](race_btn_mask& m) { m.col_arr = col_arr; });
  fan->user_event(0);
}

void race_control::on_user_event(int n) {
  switch (n) {
    case 3: build_fan(); break;
    case 1: lay_obstacle_segment(plat::eng().rng().choose(race_obstacle_types(level()))); break;
    case 2: lay_finish_segment(); break;
    default: break;
  }
}

void race_control::show_hint() {
  plat::Engine& e = plat::eng();
  race_btn* button = nullptr;
  e.with<race_btn>([&](race_btn& b) {
    if (!button && b.color == correct_col) button = &b;
  });
  if (!button) return;
  // While the entrance voice plays, the hand appears without the spoken task. It gets xstart and
  // ystart, the button's place on the screen without the camera offset.
  if (enter_vo < 0 || !game_audio().is_playing(enter_vo)) task_voice = snd("en_bear_race_task2");
  e.create<hand_help>(button->xstart, button->ystart, hand_help::kDepth);
}

void race_control::on_step() {
  plat::Engine& e = plat::eng();
  --timer_help;
  if (timer_help == 0 && !exiting) show_hint();
  if (vo_counter >= 0) --vo_counter;
  // The opening phase adds one piece a frame; later a whole segment is laid at once. start flips
  // only after a piece is laid with the voice count below 0, so obstacles begin on a later refill.
  if (e.count<race_road>() < kMinPieces) {
    if (!start) {
      create_road(plat);
      ++plat;
      if (vo_counter < 0) start = true;
    } else {
      const race_progress* bar = e.first<race_progress>();
      // The bar is compared with a tolerance, as a fractional progress may miss 1 exactly; with no
      // bar an obstacle segment is laid.
      user_event(bar && std::abs(bar->progress - 1) < kEps ? 2 : 1);
    }
  }
  // Setting end_game to 1 starts the count: 20 steps later it is 21 and the game over is created.
  // The reset to 0 keeps that to one time.
  if (end_game > 0) {
    ++end_game;
    if (end_game > kEndDelay) {
      end_game = 0;
      create_game_over();
    }
  }
}

void race_control::on_room_end() {
  plat::Engine& e = plat::eng();
  // A persistent room keeps its race, sounds included, when it is left.
  if (const plat::RoomDef* room = e.room(); room && e.room_persistent(*room)) return;
  free_res();
  stop_sound("snd_flashlight_turns_on");
  stop_voice(enter_vo);
  stop_voice(task_voice);
  stop_sound("msc_race_theme");
  theme_voice = -1;
  // Stops on_step from showing a hint from here on.
  exiting = true;
  e.destroy(this);
}

// Clearing the race here covers any way the controller is destroyed, not just the end of the room.
void race_control::on_destroy() { destroy_race_instances(); }
