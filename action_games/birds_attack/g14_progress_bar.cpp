/*
 * Draws the stage's progress as a strip whose width follows a fraction from 0 to 1. on_create
 * picks the scale and colour by mode, timer 0 recomputes progress after a target has gone, and
 * on_draw lets shown glide towards it.
 */
#include "action_games/birds_attack/g14_progress_bar.h"

#include <algorithm>
#include <string>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "action_games/birds_attack/level_builder.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"
#include "shell/globals.h"

namespace {

// A bar without a scale (a level file's level without targets) stays empty.
double share(double done, double of) { return of > 0 ? std::clamp(done / of, 0.0, 1.0) : 0.0; }

}  // namespace

void g14_progress_bar::on_create() {
  plat::Engine& e = plat::eng();
  const G14Globals& g = g14_globals();
  sprite_index = e.gfx().find_image("spr_status_bar");
  if (g.g14_mode == 0) {
    const auto data = get_g14_flask_data(g.cur_level);
    max_flask = data[0];
    color = g14_blend(data[1]);
    progress = share(shell_globals().g14_cur_progress, max_flask);
  } else {
    // The targets standing now become the full scale, so they must be created before the bar.
    max_flask = e.count<flask>();
    color = 0xFFFFFF;
    if (const flask* f = e.first<flask>()) {
      // The target's image names its colour in its last character.
      const std::string name = e.gfx().image_name(f->sprite_index);
      // A name ending in 3 gives palette colour 3; an ending outside 0 to 8 leaves the bar white.
      if (!name.empty() && name.back() >= '0' && name.back() <= '8') color = g14_blend(name.back() - '0');
    }
    progress = 0;
  }
  shown = progress;
}

void g14_progress_bar::on_timer(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  if (g14_globals().g14_mode == 0)
    progress = share(shell_globals().g14_cur_progress + 1, max_flask);
  else
    progress = share(max_flask - e.count<flask>(), max_flask);
}

void g14_progress_bar::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (sprite_index >= 0) g.draw_image(sprite_index, 0, x, y);
  // Covers a fifth of the gap per draw: from 0 towards 1 it shows 0.2, then 0.36.
  shown += (progress - shown) * 0.2;
  const int fill = g.find_image("spr_g14_progress_bar");
  if (fill >= 0) g.draw_image(fill, 0, x - 129, y, shown, 1, 0, color, 1);
  const int sheen = g.find_image("spr_g14_status_bar_color");
  if (sheen >= 0) {
    const int shader = g.find_shader("shd_transparency");
    const bool on = shader > 0 && g.set_shader(shader);
    if (on) g.set_uniform(g.shader_uniform(shader, "coef"), {1, 1, 3});
    // Drawn even when the shader is not available, then without its effect.
    g.draw_image(sheen, 0, x - 129, y, shown, 1);
    if (on) g.reset_shader();
  }
  const int icon = g.find_image("spr_status_bar_ico");
  if (icon >= 0) g.draw_image(icon, 0, x - 151, y - 15);
}
