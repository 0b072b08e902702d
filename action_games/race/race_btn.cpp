/*
 * Turns a touch near the screen corner into a headlight colour. The fan lays one button per entry
 * of its colour list and, on a press, works out from distance and direction which one was hit.
 * That button runs its own shrink over several frames, then recolours the bear through its event
 * 0. Fan and buttons keep their screen positions in xstart and ystart and add the camera corner
 * from the race globals in the end step.
 */
#include "action_games/race/race_btn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_control.h"
#include "action_games/race/race_globals.h"
#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"

namespace {

constexpr double kEps = 1e-5;
constexpr double kMaskScale = 300;

// Distance of the buttons from the fan's origin and their angles in degrees; angle_step is added
// for each further button.
struct FanRow {
  double radius, first_angle, angle_step;
};

// Fans of 2, 3 and 4 buttons.
FanRow fan_row(int buttons) {
  switch (buttons) {
    case 2: return {154, -22.5, -45};
    case 3: return {216, -15, -30};
    default: return {228, -11.25, -22.5};
  }
}

const char* fan_name(int buttons) {
  switch (buttons) {
    case 2: return "double";
    case 3: return "triple";
    default: return "four";
  }
}

double rad(double deg) { return deg * std::numbers::pi / 180; }

}  // namespace

// The words follow the race colour numbers, so 3 is green; a number out of range gives an empty
// string. Both are statics, so the returned reference stays valid.
const std::string& race_colour_word(int c) {
  static const std::string words[kRaceColours] = {"red", "orange", "yellow", "green", "lightblue", "blue", "purple"};
  static const std::string none;
  return c >= 0 && c < kRaceColours ? words[c] : none;
}

race_btn::~race_btn() {
  if (!plat::has_engine()) return;
  plat::Graphics& g = plat::eng().gfx();
  if (sprite_index >= 0) g.delete_image(sprite_index);
  if (spr_press >= 0) g.delete_image(spr_press);
}

void race_btn::dress(int buttons) {
  const std::string n = std::to_string(buttons), c = std::to_string(color);
  const std::string file = std::string("race_game/ui/buttons/spr_") + fan_name(buttons) + "_button_" + c;
  sprite_index = load_sprite("spr_race_btn_" + n + "_" + c, file + ".png", 1, 1, true);
  spr_press = load_sprite("spr_race_btn_" + n + "_" + c + "_pr", file + "_off.png", 1, 1, true);
}

void race_btn::on_step() {
  if (pressed) {
    // From full size, 0.05 a frame reaches 0.8 on the fourth step and fires event 0 there.
    // Clearing pressed then lets the button grow back.
    image_xscale = image_yscale = std::max(kPressable, image_xscale - kStep);
    if (image_xscale <= kPressable + kEps) {
      user_event(0);
      pressed = false;
    }
  } else {
    image_xscale = image_yscale = std::min(1.0, image_xscale + kStep);
  }
  image_alpha = vis ? std::min(1.0, image_alpha + kStep) : std::max(0.0, image_alpha - kStep);
}

void race_btn::on_end_step() {
  const RaceGlobals& r = race_globals();
  x = xstart + r.cam0x;
  y = ystart + r.cam0y;
}

void race_btn::on_user_event(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  if (race_bear* bear = e.first<race_bear>()) bear->set_color(color);
  snd("snd_flashlight_color_change");
  const race_control* c = e.first<race_control>();
  const bool entrance = c && c->enter_vo >= 0 && game_audio().is_playing(c->enter_vo);
  if (!entrance) snd("en_gc_" + race_colour_word(color), false, false, true);
}

void race_btn::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (g.image_exists(sprite_index)) {
    g.draw_image(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, plat::kWhite, image_alpha);
  }
  // The pressed image fades in with the shrink: alpha 0.5 at scale 0.9 and 1 at 0.8, capped by the
  // button's own alpha.
  if (image_xscale < 1 && g.image_exists(spr_press)) {
    g.draw_image(spr_press, 0, x, y, image_xscale, image_yscale, image_angle, plat::kWhite,
                 std::min(image_alpha, (1 - image_xscale) * 5));
  }
}

void race_btn_mask::on_create() {
  mtObj::on_create();
  sprite_index = plat::eng().gfx().find_image("spr_mask");
  image_xscale = image_yscale = kMaskScale;
  visible = false;
}

// Must run while x and y are still screen coordinates, before the first end step: the buttons keep
// their spots as xstart and add the camera themselves. The first of two has direction 157.5 and
// lands about 142 left and 59 up.
void race_btn_mask::on_user_event(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  const int buttons = static_cast<int>(col_arr.size());
  const FanRow row = fan_row(buttons);
  for (int i = 0; i < buttons; ++i) {
    const double angle = row.first_angle + row.angle_step * i;
    const double dir = rad(angle + 180);
    race_btn* b =
        e.create<race_btn>(x + row.radius * std::cos(dir), y - row.radius * std::sin(dir), depth, [&](race_btn& btn) {
          btn.color = col_arr[static_cast<size_t>(i)];
          btn.image_angle = angle;
          btn.image_alpha = 0;
        });
    b->dress(buttons);
    btns_arr.push_back(b->id());
  }
}

// back grows from 0 towards the left of the corner to 90 straight above it. With two buttons, a
// press 140 left and 60 up has d about 152 and back about 23, so index 0; at back 90 the division
// gives 2 and the clamp makes it 1.
int race_btn_mask::pick(int buttons, double d, double a) {
  a = std::clamp(a, 270.0, 360.0);
  const double back = 360 - a;
  switch (buttons) {
    case 2: return d > 100 && d < 215 ? std::clamp(static_cast<int>(back / 45), 0, 1) : -1;
    case 3: return d > 162 && d < 278 ? std::clamp(static_cast<int>(back / 30), 0, 2) : -1;
    case 4: return d > 180 && d < 284 ? std::clamp(static_cast<int>(2 * back / 45), 0, 3) : -1;
    default: return -1;
  }
}

void race_btn_mask::on_touch_press() {
  const double dx = x - mt_mouse_x, dy = y - mt_mouse_y;
  const double d = std::hypot(dx, dy);
  double a = std::atan2(-dy, dx) * 180 / std::numbers::pi;
  if (a < 0) a += 360;
  const int i = pick(static_cast<int>(btns_arr.size()), d, a);
  if (i < 0) return;
  race_btn* b = plat::eng().find_as<race_btn>(btns_arr[static_cast<size_t>(i)]);
  // A button still fading in ignores presses until its alpha reaches 0.8.
  if (b && b->image_alpha >= race_btn::kPressable - kEps) b->pressed = true;
}

void race_btn_mask::on_end_step() {
  const RaceGlobals& r = race_globals();
  x = xstart + r.cam0x;
  y = ystart + r.cam0y;
}

void race_btn_mask::on_destroy() {
  for (plat::InstId id : btns_arr) plat::eng().destroy(id);
  btns_arr.clear();
}
