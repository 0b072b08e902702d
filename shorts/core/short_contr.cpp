/*
 * Runs a scene from its creation to its finish, taking the differences between scenes from a data
 * row and from virtual hooks. Creation builds the stage; the opened shutters then start timer 9
 * for the introduction, timer 8 hands over to play, and timer 10 repeats the idle hint. Event 2
 * ends the scene once: it updates the learning progress, plays a closing voice and sets
 * `finish_g`, which stops further hints. The progress bar is eased and drawn from the draw event.
 */
#include "shorts/core/short_contr.h"

#include <array>
#include <cmath>

#include "platform/runtime/engine.h"
#include "services/ads/win_end.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_lfplay.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/short_reports.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/core/shorts_store.h"
#include "shorts/scenes/collect/collect.h"
#include "shorts/scenes/counted_tap/counted_tap.h"
#include "shorts/scenes/doorman/doorman.h"
#include "shorts/scenes/drag_one/drag_one.h"
#include "shorts/scenes/drag_place/drag_place.h"
#include "shorts/scenes/duck/duck.h"
#include "shorts/scenes/lick/lick.h"
#include "shorts/scenes/tap_three/tap_three.h"

namespace {

constexpr double kBarY = -290;  // the bar's centre above the stage centre, stage units

short_hand_help* hand() { return plat::eng().first<short_hand_help>(); }

}  // namespace

void short_contr::on_create() {
  plat::Engine& e = plat::eng();
  // The scene number comes from the object's type. is_a also accepts derived types, so a scene's
  // own controller built on `short_N_contr` gets N. This must come first, since row() reads
  // `scene_`.
  for (int n = 0; n < 20; ++n) {
    if (type().is_a(*short_contr_type(n))) scene_ = n;
  }
  const ShortSceneRow& r = row();
  ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;

  name = r.name;
  // A replay is not reported as another start.
  if (!g.is_game_restart) short_game_start(name);
  koef = r.koef;
  f_koef = r.f_koef;
  cnt = 0;
  correct_answ_cnt = 0;
  first_press = false;
  finish_g = false;
  // The controller's position becomes the stage centre for the run. It is set before make_pieces,
  // so pieces can already place themselves by it.
  g.g_x = x;
  g.g_y = y;
  if (!r.background.empty()) bg_image = load_sprite(r.background_key(), r.background);

  shorts_shutters* sh = e.create<shorts_shutters>(x, y, kShuttersDepth);
  sh->g_par_id = id();
  const ViewGlobals& v = view_globals();
  e.create<shorts_bear>(v.view_x, v.view_y, shorts_bear::kDepth);
  if (!r.ambient.empty()) snd(r.ambient, true);

  make_pieces();

  short_hand_help* h = e.create<short_hand_help>(x, y, short_hand_help::kDepth);
  h->creator = id();
  h->image_xscale = r.hand_xscale * s;
  h->image_yscale = r.hand_yscale * s;
  h->image_angle = r.hand_angle;

  // Without a goal the bar images stay at -1 and on_draw leaves the bar out.
  if (r.bar_goal > 0) {
    plat::Graphics& gfx = e.gfx();
    spr_bar = gfx.find_image("spr_bar_1");
    spr_fill = gfx.find_image("spr_bar_0");
    s_wid = gfx.image_width(spr_fill);
    s_hei = gfx.image_height(spr_fill);
    progr = temp_progr = count = 0;
  }
}

void short_contr::make_pieces() {
  const ShortSceneRow& r = row();
  if (!r.has_colors_list) return;
  forbidden_colors = r.forbidden_colors;
  if (r.second_colour) forbidden_colors.push_back(shorts_globals().short_second_color);
  // create_colors_list takes exactly four forbidden colours. Missing ones are filled with
  // kNoColour and those past the fourth are dropped: a list of one colour passes that colour and
  // three kNoColour.
  std::array<int, 4> f{kNoColour, kNoColour, kNoColour, kNoColour};
  for (std::size_t i = 0; i < forbidden_colors.size() && i < f.size(); ++i) f[i] = forbidden_colors[i];
  colors_list = create_colors_list(r.distractors, r.copies, f[0], f[1], f[2], f[3]);
  if (r.second_target_early) {
    // The extra target colour goes in no later than index 2, so it appears early. The list must
    // already hold two colours for index 2 to be a valid place to insert.
    const long long at = plat::eng().rng().irandom_range(0, 2);
    colors_list.insert(colors_list.begin() + at, shorts_globals().short_color);
  }
}

void short_contr::set_pieces_touch(bool) {}
bool short_contr::goal_reached() const { return false; }

void short_contr::hint_cue() {
  const ShortsGlobals& g = shorts_globals();
  call_short_help_hand(hint_voice(), g.g_x, g.g_y);
}

void short_contr::finish_steps() {}
double short_contr::bar_count() const { return 0; }

void short_contr::draw_backdrop() {
  if (bg_image < 0) return;
  const ShortsGlobals& g = shorts_globals();
  plat::eng().gfx().draw_image(bg_image, 0, g.g_x, g.g_y, g.g_scale, g.g_scale, 0, plat::kWhite, 1);
}

void short_contr::show_repeat_task_btn() {
  // A scene without the button is fine: nothing happens.
  auto* b = plat::eng().first<shorts_repeat_task_btn>();
  if (!b) return;
  b->image_alpha = 1;
  b->intro_fin = true;
  b->mt_enable = true;
}

void short_contr::place_bar_buttons(double bar_y) {
  auto place = [bar_y](btn& b) {
    b.y = bar_y;
    b.image_alpha = 1;
    b.mt_enable = true;
  };
  // Each call touches every button of its type and does nothing when there are none.
  plat::eng().with<shorts_next_game_btn>(place);
  plat::eng().with<shorts_restart_game_btn>(place);
}

std::string short_contr::intro_voice() const { return row().intro.with(shorts_globals().short_color_name); }
std::string short_contr::task_voice() const { return row().task.with(shorts_globals().short_color_name); }
std::string short_contr::hint_voice() const { return row().hint.with(shorts_globals().short_color_name); }

void short_contr::answer_pressed(short_choice_btn&) { snd("snd_short_all_yes"); }
void short_contr::on_hand_voice_end() {}
void short_contr::start_grab_demo() {}

void short_contr::on_shutters_open() { alarm[9] = 1; }

void short_contr::on_timer(int n) {
  if (n == 9) {
    call_short_help_hand(intro_voice(), id());
  } else if (n == 8) {
    intro_over();
  } else if (n == 10) {
    // Returning without arming the timer again ends the hints for good.
    if (finish_g || goal_reached()) return;
    // Armed before the cue, so an override of hint_cue can still set a different delay. The
    // default is 840 frames.
    alarm[10] = kHintRepeat;
    hint_cue();
  }
}

void short_contr::intro_over() {
  const ShortSceneRow& r = row();
  const bool replay = shorts_globals().is_game_restart;
  // In this variant the task is a voice of its own, so the repeat button and `talk_end_bear` wait
  // for event 3, which comes when that voice ends. The other branch does both at once.
  if (r.task_voice_variant) {
    snd_lfplay(task_voice(), EventCallback::of(*this), 3);
    // A piece touched already means that play has begun: touch is not switched on again and the
    // idle hint is not armed.
    if (first_press) return;
    // On a replay the pieces are created with touch on, so there is nothing to enable.
    if (!replay) set_pieces_touch(true);
    alarm[10] = r.first_hint;
    return;
  }
  show_repeat_task_btn();
  if (first_press) return;
  if (short_hand_help* h = hand()) h->talk_end_bear = true;
  if (!replay) set_pieces_touch(true);
  alarm[10] = r.first_hint;
}

std::string short_contr::praise_voice() {
  bool praised = false;
  switch (row().praise) {
    case ShortPraise::None: return "";
    case ShortPraise::Always: praised = true; break;
    case ShortPraise::Positive: praised = f_koef > kShortTolerance; break;
    // Full praise needs the running score to equal the weight within the tolerance, so any lost
    // part gives the consolation voice.
    case ShortPraise::Full: praised = short_real_eq(f_koef, koef); break;
    case ShortPraise::AllStages: praised = correct_answ_cnt == 9; break;
  }
  // Voice 5 is for a finish that earned no praise; 1 to 4 are the praises, drawn at random. Only
  // ShortPraise::None gives an empty name, which the caller takes as silence.
  if (!praised) return "shorts_inspiration_5";
  return "shorts_inspiration_" + std::to_string(plat::eng().rng().irandom_range(1, 4));
}

void short_contr::on_user_event(int n) {
  plat::Engine& e = plat::eng();
  if (n == 3) {
    if (short_hand_help* h = hand()) h->talk_end_bear = true;
    show_repeat_task_btn();
  } else if (n == 2) {
    // Leaving through the back button: the scene does not count as finished. A scene
    // whose pieces end it twice is updated and praised once.
    if (e.exists<win_end>() || finish_g) return;
    // Must run before the next lines, since a scene's own steps may still change the score or the
    // answer count that the learning update and the praise read.
    finish_steps();
    const ShortsGlobals& g = shorts_globals();
    upd_learning_progress(f_koef, koef, row().second_colour ? g.short_second_color : kNoColour);
    const std::string praise = praise_voice();
    if (!praise.empty()) snd_lfplay(praise);
    e.with<short_choice_btn>([](short_choice_btn& b) { b.game_finish = true; });
    e.with<shorts_panel_btns>([](shorts_panel_btns& b) { b.game_finish = true; });
    // Set after the learning update, because the back button saves and reports a scene as soon as
    // this is true.
    finish_g = true;
  }
}

// Stops the scene's sounds by group, so audio outside "shorts" plays on into the next room.
void short_contr::on_room_end() { game_audio().stop_group("shorts"); }

// Divides by the row's goal, so it may be called only when that is above 0; on_draw checks this
// first.
void short_contr::step_bar() {
  const double pr = bar_count() / row().bar_goal;
  // The weights add up to 1, so an empty bar gives 0 and a full one 1. Any progress at all adds
  // 0.04, and 0.06 is held back for completion: 2 of 4 gives 0.45 + 0 + 0.04 = 0.49.
  const double target = pr * 0.9 + std::floor(pr) * 0.06 + std::ceil(pr) * 0.04;
  // A changed target restarts the easing from the value shown now, so the bar does not jump.
  if (!short_real_eq(target, progr)) {
    progr = target;
    count = 0;
  }
  if (short_real_eq(temp_progr, progr)) {
    temp_progr = progr;
    return;
  }
  // The last step lands exactly on the target, as the easing alone would leave a small remainder.
  if (short_real_eq(count, 1)) {
    temp_progr = progr;
    return;
  }
  // Each frame covers a growing share of the gap that is left: 0, then 0.1, 0.2 and so on. From 0
  // toward 0.49 the bar shows 0, 0.049, then 0.1372.
  temp_progr += (progr - temp_progr) * count;
  count = short_step_real(count, 0.1, 1);
}

void short_contr::draw_bar() {
  const ShortSceneRow& r = row();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  plat::Graphics& gfx = plat::eng().gfx();
  const double cx = g.g_x + r.bar_dx * s;
  const double cy = g.g_y + kBarY * s;
  // The bar's position always follows the stage scale, but its size does so only if the row asks
  // for it.
  const double k = r.bar_scaled ? s : 1;
  if (spr_bar >= 0) gfx.draw_image(spr_bar, 0, cx, cy, k, k);
  if (spr_fill >= 0 && temp_progr > 0) {
    // Only the left part of the fill is drawn, from a fixed left edge, so it grows to the right. A
    // fill 400 wide at 0.49 shows 196 pixels, starting 200 left of the centre at scale 1.
    gfx.draw_image_part(spr_fill, 0, 0, 0, s_wid * temp_progr, s_hei, cx - s_wid * k / 2, cy - s_hei * k / 2, k, k);
  }
}

void short_contr::on_draw() {
  draw_backdrop();
  if (row().bar_goal <= 0) return;
  // The easing advances once per draw of the controller, before the bar is drawn, so the new value
  // shows in the same frame.
  step_bar();
  draw_bar();
}

const plat::ObjectType* short_contr_type(int scene) {
  // The position in the table is the scene number, so the order must not change. on_create depends
  // on it to find its scene.
  static const std::array<const plat::ObjectType*, 20> kTypes = {
      &short_0_contr::static_type(),  &short_1_contr::static_type(),  &short_2_contr::static_type(),
      &short_3_contr::static_type(),  &short_4_contr::static_type(),  &short_5_contr::static_type(),
      &short_6_contr::static_type(),  &short_7_contr::static_type(),  &short_8_contr::static_type(),
      &short_9_contr::static_type(),  &short_10_contr::static_type(), &short_11_contr::static_type(),
      &short_12_contr::static_type(), &short_13_contr::static_type(), &short_14_contr::static_type(),
      &short_15_contr::static_type(), &short_16_contr::static_type(), &short_17_contr::static_type(),
      &short_18_contr::static_type(), &short_19_contr::static_type()};
  // Checked before the cast, which would turn a negative scene into a huge index.
  if (scene < 0 || scene >= 20) return nullptr;
  return kTypes[static_cast<std::size_t>(scene)];
}
