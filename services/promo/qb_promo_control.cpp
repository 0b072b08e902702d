/*
 * Plays a promo video, then turns its last picture into a blurred still with an install button.
 * Player answers and button presses both arrive as custom events, so the video's own end and an
 * early close build the still the same way. `move` is the shared clock: 0 during the video, 1 once
 * the still is requested, then one more per step up to 33. It drives the blur, the darkening and
 * the slide. Leaving the room releases the video and the still.
 */
#include "services/promo/qb_promo_control.h"

#include <algorithm>

#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "platform/video/video_player.h"
#include "services/open_url_hook.h"
#include "services/promo/qb_btn.h"
#include "services/promo/setup_view_qb.h"
#include "shell/boot/room_goto_f.h"
#include "shell/debug.h"
#include "shell/game_over/cycle_hooks.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_lfplay.h"

namespace {

constexpr int kSlideEnd = 33;
// Pixels per step. The slide counts from move 3, so at 33 it has covered 30 * 17 = 510 px.
constexpr double kSlideStep = 17;
constexpr double kEps = 1e-5;

int image(const char* name) { return plat::eng().gfx().find_image(name); }

}  // namespace

// Repeats the room-end cleanup for an instance destroyed some other way. Both helpers reset their
// handle, so running them twice does no harm.
qb_promo_control::~qb_promo_control() {
  free_still();
  close_video();
}

void qb_promo_control::free_still() {
  if (spr_blur_back >= 0 && plat::has_engine()) plat::eng().gfx().free_target(spr_blur_back);
  spr_blur_back = -1;
}

void qb_promo_control::close_video() {
  if (video != 0 && plat::has_engine()) plat::eng().global<plat::VideoPlayer>().close(video);
  video = 0;
}

void qb_promo_control::on_create() {
  plat::Engine& e = plat::eng();
  const QbViewGlobals& g = qb_view_globals();
  view_x = g.view_x;
  view_y = g.view_y;
  view_x_end = g.view_x_end;
  view_y_end = g.view_y_end;
  move = 0;
  shd_qb_blur = e.gfx().find_shader("shd_qb_blur");
  // The width of one pixel as a fraction of the view, passed to the blur shader.
  pix_s = 1 / g.game_width;
  video = e.global<plat::VideoPlayer>().open(kVideo);
  // With no video there is nothing to wait for: leave at once, before a button is made.
  if (video == 0) {
    user_event(3);
    return;
  }
  qb_btn* b = e.create<qb_btn>(view_x_end - 67, view_y + 52, depth - 1, [](qb_btn& q) {
    q.sprite_index = image("spr_qb_close");
    q.ev = 2;
  });
  close_btn = b->id();
}

void qb_promo_control::on_room_start() {
  // The background's refit comes first at room start; this screen keeps its own.
  setup_view_qb();
}

void qb_promo_control::on_async(const plat::AsyncEvent& ev) {
  // `video` is 0 once closed, so late answers are dropped and cannot trigger a second ending.
  if (ev.kind != plat::VideoPlayer::kAsyncKind || !ev.has_map || video == 0) return;
  const plat::Value* what = plat::map_get(ev.map, plat::VideoPlayer::kKey);
  if (!what) return;
  // Only answers about the video that is playing now.
  if (const plat::Value* id = plat::map_get(ev.map, "id"); id && plat::value_number(*id) != video) return;
  const std::string a = plat::value_text(*what);
  if (a == "ready") {
    sd("ready");
    user_event(1);
  } else if (a == "end") {
    sd("end");
    user_event(2);
  } else if (a == "error") {
    sd("PLAYER ERROR");
    user_event(3);
  }
}

void qb_promo_control::on_timer(int n) {
  if (n == 0) snd_lfplay("promo_qb_0");
}

void qb_promo_control::on_key_press(int key) {
  // Back acts as a press on the close button, with its sound and squash; the button then raises
  // its own event. While a button is squashing the key is ignored.
  if (key != plat::kKeyBack || qb_btn::any_pressed()) return;
  plat::eng().with<qb_btn>([](qb_btn& b) {
    if (b.ev == 2 || b.ev == 3) b.on_touch_press();
  });
}

void qb_promo_control::on_step() {
  plat::Engine& e = plat::eng();
  if (move >= 1 && move <= kSlideEnd - 1) {
    ++move;
    // The still is taken at move 1, so the blur runs twice, at 2 and 3, each pass working on the
    // previous result.
    if (move <= 3) user_event(0);
    // Looked up by id each step, so a button that no longer exists is skipped.
    if (qb_btn* b = e.find_as<qb_btn>(install_btn)) b->y = install_start_y - (move - 3) * kSlideStep;
  }
  if (move >= kSlideEnd) {
    e.with<qb_btn>([](qb_btn& b) {
      if (b.ev != 3) return;
      b.image_alpha = std::min(1.0, b.image_alpha + 0.1);
      // The close button fades in over ten steps and accepts touches from the eighth, at 0.8. kEps
      // keeps a rounded 0.7 on the seventh step from counting.
      if (b.image_alpha > 0.7 + kEps) b.mt_enable = true;
    });
  }
}

void qb_promo_control::on_user_event(int n) {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  const QbViewGlobals& qv = qb_view_globals();
  const int gw = static_cast<int>(qv.game_width), gh = static_cast<int>(qv.game_height);
  switch (n) {
    case 0: {  // blur pass
      if (spr_blur_back < 0 || !g.target_exists(spr_blur_back)) return;
      // The pass reads the old still while drawing, so it needs a second target; if none can be
      // made, the old still stays.
      const int t = g.create_target(gw, gh);
      if (t < 0) return;
      g.set_target(t);
      g.clear(plat::kBlack, 0);
      // With blending off, the shader's output replaces the pixels, alpha included, rather than
      // mixing with the cleared target.
      g.set_blending(false);
      g.set_shader(shd_qb_blur);
      g.set_uniform(g.shader_uniform(shd_qb_blur, "blur_lvl"), {static_cast<float>(move)});
      g.set_uniform(g.shader_uniform(shd_qb_blur, "pixel_size"), {static_cast<float>(pix_s)});
      g.draw_target(spr_blur_back, 0, 0);
      // Shader, blending and target are shared drawing state and must be restored before other
      // objects draw.
      g.reset_shader();
      g.set_blending(true);
      g.reset_target();
      // The old still is released only after it has been read; then the new target takes its
      // place.
      free_still();
      spr_blur_back = t;
      break;
    }
    case 1:  // start
      e.global<plat::VideoPlayer>().start(video);
      snd("snd_qb_msc", true);
      // Timer 0 plays its sound 20 frames after the start.
      alarm[0] = 20;
      break;
    case 2: {  // end still
      // What was drawn last: this runs before this frame's drawing.
      if (g.surface_exists()) {
        const int shot = g.image_from_surface(0, 0);
        if (shot >= 0) {
          const int t = g.create_target(gw, gh);
          if (t >= 0) {
            g.set_target(t);
            // Stretching fits the captured surface to the view's size, whatever the surface
            // measures.
            g.draw_image_stretched(shot, 0, 0, 0, gw, gh);
            g.reset_target();
            free_still();
            spr_blur_back = t;
          }
          // The capture is temporary and goes even when no target could be made for it.
          g.delete_image(shot);
        }
      }
      // Closed only after the capture; from here on_draw has the still to show in the video's
      // place.
      close_video();
      // Takes the clock from 0 to 1, which lets on_step begin the slide.
      ++move;
      // Done before the install button exists, so that only the close button is switched to event
      // 3 and hidden for its fade.
      e.with<qb_btn>([](qb_btn& b) {
        b.ev = 3;
        b.image_alpha = 0;
        b.mt_enable = false;
      });
      // Starts 230 px below the view's bottom edge; after the 510 px slide it rests 280 px above
      // it.
      install_start_y = view_y_end + 230;
      qb_btn* b = e.create<qb_btn>(512, install_start_y, depth - 1, [](qb_btn& q) {
        q.sprite_index = image("spr_qb_install");
        q.ev = 4;
      });
      install_btn = b->id();
      snd_lfplay("promo_qb_1");
      break;
    }
    case 3:  // leave
      // Everything is silenced first, since stopping afterwards would also cut the menu music
      // resumed next.
      game_audio().stop_all();
      if (shell_globals().music != 0) cycle_hooks().resume_menu_music();
      room_goto_f(services_globals().main_menu_room);
      break;
    case 4:  // install
      // With no page configured, install just leaves for the menu.
      if (const std::string page = e.global<plat::Settings>().text("promo", "colouring_app_page"); !page.empty())
        hook_open_url(page);
      user_event(3);
      break;
    default:
      break;
  }
}

void qb_promo_control::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  const QbViewGlobals& qv = qb_view_globals();
  if (video != 0) e.global<plat::VideoPlayer>().draw(video, view_x, view_y, qv.game_width, qv.game_height);
  if (spr_blur_back >= 0 && g.target_exists(spr_blur_back)) {
    g.draw_target(spr_blur_back, view_x, view_y);
    // The darkening follows the clock up to 3: 0.1 at move 1, then 0.2, and 0.3 from there on.
    g.fill_rect(view_x, view_y, view_x + qv.game_width, view_y + qv.game_height, plat::kBlack,
                std::min(move, 3) / 10.0);
  }
  g.draw_image(image("spr_qb_ads"), 0, view_x - 10, view_y - 10);
  // Uses the same formula as the install button, so the phone stays 230 px above it through the
  // slide. At move 0 it sits 51 px below the view's bottom edge, at 33 it is 510 px above.
  g.draw_image(image("spr_qb_phone"), 0, 512, view_y_end - (move - 3) * kSlideStep);
}

void qb_promo_control::on_room_end() {
  free_still();
  close_video();
}
