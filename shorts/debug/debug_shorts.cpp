/*
 * Lays out buttons that write straight into the shared shorts globals, then opens a scene room
 * with those values in place. The switch creates or destroys the swatches, a swatch sets the
 * target colour and its name, and a scene button derives the second colour from that target before
 * changing room. Scene buttons read the target again at every draw, so a new swatch choice enables
 * or disables them without any message between the objects.
 */
#include "shorts/debug/debug_shorts.h"

#include <cstddef>

#include "platform/runtime/engine.h"
#include "platform/runtime/value.h"
#include "shell/boot/room_goto_f.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_btn_back.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_store.h"

namespace {

constexpr int kScenes = 20;
constexpr int kPerRow = 5;
constexpr double kSceneDepth = -10;
// Lower depths are drawn nearer, so this is one step in front of `debug_prog` at -2000.
constexpr double kSwitchDepth = -2001;
constexpr double kSwatchDepth = -2;
constexpr plat::Colour kBlack = 0;
// Red sits in the low byte of a colour and green in the next: 32768 is 128 * 256, a half-strength
// green, and 255 is full red.
constexpr plat::Colour kOnGreen = 32768;
constexpr plat::Colour kOffRed = 255;
constexpr plat::Colour kSelected = 7927039;
constexpr plat::Colour kProgLeft = 8421376;
constexpr plat::Colour kProgRight = 65280;
constexpr plat::Colour kRoomGround = 14737632;  // light grey, so the black labels read

bool in_debug_room() { return plat::eng().room_name() == kDebugRoom; }

// Colour and alpha are put back for the next drawer; the font is not, so "font1" stays selected
// afterwards.
void draw_text_in(plat::Colour c, double alpha, double x, double y, const std::string& text) {
  plat::Graphics& g = plat::eng().gfx();
  const plat::Colour old_c = g.colour();
  const double old_a = g.alpha();
  g.set_font("font1");
  g.set_colour(c);
  g.set_alpha(alpha);
  g.draw_text(x, y, text);
  g.set_colour(old_c);
  g.set_alpha(old_a);
}

}  // namespace

void debug_shorts::on_create() {
  plat::Engine& e = plat::eng();
  // Opened before the launcher in this run: the same set-up and first pick, without it.
  if (!shorts_globals().shorts_all_colors) prepare_shorts([] { choose_color_game(); });
  for (int i = 0; i < kScenes; ++i) {
    // Fills row by row: i = 7 is column 2 of row 1, which gives x = 260 + 240 = 500 and y = 100 +
    // 100 = 200.
    auto* b = e.create<btn_debug>(260 + 120 * (i % kPerRow), 100 + 100 * (i / kPerRow), kSceneDepth);
    b->rm = short_room_name(i);
    b->rm_num = i;
  }
  const ViewGlobals& v = view_globals();
  e.create<debug_shorts_col>(v.view_x + v.view_width - 40, v.view_y + 40, kSwitchDepth);
  e.create<short_btn_back>(short_btn_back::kPlace, short_btn_back::kPlace, kSceneDepth);
}

void btn_debug::on_create() {
  btn::on_create();
  btn_auto_align = false;
  sprite_index = plat::eng().gfx().find_image(kImage);
  image_xscale = image_yscale = in_debug_room() ? 0.8 : 0.6;
}

// The button on the old menu keeps the default `rm`, so the same event leads from there into the
// debug room.
void btn_debug::on_user_event(int n) {
  if (n != 15) return;
  game_audio().stop_all();
  ShortsGlobals& g = shorts_globals();
  // Set before the room changes. Only scene 19 gets a second colour; for the others this clears
  // one left by an earlier visit to it.
  g.short_second_color = rm == short_room_name(19) ? get_second_col(g.short_color) : kNoColour;
  room_goto_f(rm);
}

void btn_debug::on_draw() {
  if (!in_debug_room()) {
    btn::on_draw();
    return;
  }
  // A colour the scheduler never gives this scene cannot start it from here either.
  const bool excluded = short_color_excluded(shorts_globals().short_color, rm_num);
  image_alpha = excluded ? 0.5 : 1;
  mt_enable = !excluded;
  btn::on_draw();
  draw_text_in(kBlack, 1, x - 30, y + 30, "game_" + std::to_string(rm_num));
}

void debug_shorts_col::on_create() {
  btn::on_create();
  btn_auto_align = false;
  plat::Graphics& g = plat::eng().gfx();
  sprite_index = g.find_image(kImage);
  mask_index = g.gear();
  // Empty until the switch is first created. The value outlives the room, so a switch left on
  // brings its swatches back on the next visit.
  std::optional<bool>& on = shorts_globals().shorts_debug;
  if (!on) on = false;
  if (*on) make_swatches();
}

void debug_shorts_col::make_swatches() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  if (!g.shorts_all_colors) return;
  const std::vector<int>& palette = *g.shorts_all_colors;
  // Stops at the shorter of the two lists, so neither index runs past its end. Two columns: i = 5
  // is column 1, row 2, at x and y + 80 + 160.
  for (std::size_t i = 0; i < palette.size() && i < kShortsNameColors.size(); ++i) {
    const double col_x = static_cast<double>(i % 2), row_y = static_cast<double>(i / 2);
    auto* s = e.create<debug_btn_col>(x - 80 + 80 * col_x, y + 80 + 80 * row_y, kSwatchDepth);
    s->col = palette[i];
    s->col_name = std::string(kShortsNameColors[i]);
    s->choose_col = s->col == g.short_color;
  }
}

void debug_shorts_col::on_user_event(int n) {
  if (n != 15) return;
  std::optional<bool>& on = shorts_globals().shorts_debug;
  // An empty flag counts as off and so turns on. Turning off removes the swatches but leaves the
  // target colour as last chosen.
  on = !on.value_or(false);
  if (*on) {
    make_swatches();
  } else {
    plat::eng().destroy_all<debug_btn_col>();
  }
}

void debug_shorts_col::on_draw() {
  btn::on_draw();
  const bool on = shorts_globals().shorts_debug.value_or(false);
  plat::eng().gfx().fill_rect(x - 20, y - 20, x + 20, y + 20, on ? kOnGreen : kOffRed, 1);
  draw_text_in(plat::kWhite, 1, x - 13, y - 13, on ? "on" : "off");
}

void debug_btn_col::on_create() {
  btn::on_create();
  btn_auto_align = false;
  plat::Graphics& g = plat::eng().gfx();
  sprite_index = g.find_image(kImage);
  mask_index = g.gear();
}

void debug_btn_col::on_user_event(int n) {
  if (n != 15) return;
  // Clears every swatch, this one included, so the mark has to be set after the loop and exactly
  // one stays chosen.
  plat::eng().with<debug_btn_col>([](debug_btn_col& s) { s.choose_col = false; });
  choose_col = true;
  ShortsGlobals& g = shorts_globals();
  g.short_color = col;
  g.short_color_name = col_name;
}

void debug_btn_col::on_draw() {
  btn::on_draw();
  plat::Graphics& g = plat::eng().gfx();
  // Drawn first: the 70-unit colour square then covers its middle and leaves a selection border 5
  // units wide.
  if (choose_col) g.fill_rect(x - 40, y - 40, x + 40, y + 40, kSelected, 1);
  g.fill_rect(x - 35, y - 35, x + 35, y + 35, col, 1);
}

void debug_prog::on_draw() {
  const ShortsGlobals& g = shorts_globals();
  if (short_room_scene(plat::eng().room_name()) < 0 || !g.col_pool) return;
  const plat::Json& colors = shorts_colors();
  const std::size_t n = std::min(g.col_pool->size(), colors.size());
  // `n` is unsigned, so `n - 1` below would wrap to a huge height if there were no rows.
  if (n == 0) return;
  plat::Graphics& gfx = plat::eng().gfx();
  gfx.draw_rect_gradient(875, 13, 1015, 35 + 20 * static_cast<double>(n - 1), kProgLeft, kProgRight, false);
  namespace ce = color_entry;
  for (std::size_t f = 0; f < n; ++f) {
    const plat::Json& entry = colors[f];
    const double row = 20 * static_cast<double>(f);
    const double progress = entry[ce::col_learn_prog].get<double>();
    draw_text_in(kBlack, 1, 800, 13 + row, plat::num_text(entry[ce::col_reminder_cnt].get<double>()));
    draw_text_in(kBlack, 1, 815, 13 + row, "/");
    draw_text_in(kBlack, 1, 820, 13 + row, plat::num_text(progress));
    // The bar has a base of 10 units, so a colour at progress 0 still shows; 0.5 ends at 955 and 1
    // at 1005, inside the panel's edge at 1015.
    gfx.fill_rect(895, 20 + row, 905 + 100 * progress, 30 + row, entry[ce::col].get<int>(), 1);
  }
}

void register_shorts_debug(plat::Engine& engine) {
  plat::TypeRegistry& r = plat::TypeRegistry::get();
  r.add(btn_debug::static_type());
  r.add(debug_prog::static_type());
  if (plat::RoomDef* room = engine.find_room(kDebugRoom)) {
    room->background_colour = kRoomGround;
    room->on_create([] {
      // Comes first because `debug_shorts` reads the view's edges on creation to place the switch.
      setup_view();
      plat::eng().create<debug_shorts>(-500, -500, 0);
    });
  }
#ifdef COLOURS_DEV_BUILD
  // The developer's way in; a released game has none, so no child reaches the room.
  if (plat::RoomDef* menu = engine.find_room("room_menu_old")) {
    menu->on_create([] {
      const ViewGlobals& v = view_globals();
      plat::eng().create<btn_debug>(v.view_x + v.view_width - 60, v.view_y + v.view_height - 60, 0);
    });
  }
#endif
}
