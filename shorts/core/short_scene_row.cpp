/*
 * Builds the table of per-scene settings and hands out its rows. A loop first gives each row its
 * basic values and defaults, then later blocks overwrite single fields, so their order matters.
 * Voice keys are stored as pieces and joined by ShortVoice::with once the target colour or pair is
 * known.
 */
#include "shorts/core/short_scene_row.h"

#include <array>

#include "platform/runtime/engine.h"

std::string ShortVoice::with(const std::string& colour_name, int pair) const {
  // An empty head means no voice, whatever the fill and tail say. Head "shorts_g0_p1_", fill
  // Colour and tail "_2" with "blue" give "shorts_g0_p1_blue_2".
  if (head.empty()) return "";
  switch (fill) {
    case Fill::Colour: return head + colour_name + tail;
    case Fill::Pair: return head + std::to_string(pair) + tail;
    case Fill::None: break;
  }
  return head + tail;
}

namespace {

// The same numbers as the kShorts colours in shorts_palette.h; a colour changed there must be
// changed here too, or it is no longer kept out of a scene.
constexpr int kWhite = 16774895;
constexpr int kBlack = 2039583;
constexpr int kBrown = 17832;
constexpr int kGrey = 9803671;
constexpr int kGreen = 2081116;
constexpr int kYellow = 2158844;
constexpr int kLightBlueA = 16710511;
constexpr int kLightBlueB = 16701551;

using F = ShortVoice::Fill;

ShortVoice v(std::string head, F fill = F::None, std::string tail = "") {
  return ShortVoice{std::move(head), fill, std::move(tail)};
}
// "shorts_g<asset>_<part>" + C.
ShortVoice vc(int asset, const std::string& part) {
  return v("shorts_g" + std::to_string(asset) + "_" + part + "_", F::Colour);
}
// A fixed key without a colour: asset 13 and "p1" give "shorts_g13_p1".
ShortVoice vp(int asset, const std::string& part) { return v("shorts_g" + std::to_string(asset) + "_" + part); }

std::array<ShortSceneRow, 20> build() {
  std::array<ShortSceneRow, 20> r;
  // Scene and asset numbers agree up to 6 and differ from 7 on: scene 7 uses asset 8, scene 19
  // asset 53.
  const int kAssets[20] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 13, 14, 17, 19, 26, 29, 38, 43, 46, 50, 53};
  const char* kNames[20] = {"face_control",
                            "duck_and_ducklings",
                            "colored_potion",
                            "color_hatching",
                            "colored_farmer",
                            "colored_plumber",
                            "colored_sewing",
                            "dog_and_colors",
                            "color_popit",
                            "suspicious_colored_sheep",
                            "colored_monster_feeding",
                            "ice_cream_for_tongue",
                            "colored_robot_batteries",
                            "colored_musician",
                            "colored_puddle",
                            "colored_cabbage",
                            "color_service_station",
                            "colored_chair",
                            "colored_cups",
                            "colored_balls"};
  const double kKoef[20][2] = {{1.3, 0},   {1.3, 0},   {1.3, 0},   {0.7, 0.7}, {1.3, 0},   {0.7, 0.7}, {0.7, 0.7},
                               {1, 1},     {1.3, 0},   {1.3, 0},   {0.7, 0.7}, {1, 1},     {1, 0},     {0.7, 0.7},
                               {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7}, {0.7, 0.7}, {1.3, 1.3}};
  const bool kTask[20] = {true,  true,  true,  true, false, false, false, false, false, true,
                          true,  true,  false, false, true, false, false, true,  true,  false};
  for (int n = 0; n < 20; ++n) {
    ShortSceneRow& row = r[n];
    row.scene = n;
    row.asset = kAssets[n];
    row.name = kNames[n];
    row.koef = kKoef[n][0];
    row.f_koef = kKoef[n][1];
    row.task_voice_variant = kTask[n];
    // In frames: 12 seconds where a task voice follows the introduction, else 10.
    row.first_hint = (kTask[n] ? 12 : 10) * plat::kFps;
    // Equal weights, such as 0.7 and 0.7, praise on a positive `f_koef`; unequal ones, such as 1.3
    // and 0, praise at each finish. The comparison is exact, which holds because both come from
    // literals.
    row.praise = row.koef == row.f_koef ? ShortPraise::Positive : ShortPraise::Always;
    row.copies = 1;
    row.distractors = 2;
  }
  // These four exceptions must stay after the loop, which writes `praise` for all rows.
  r[7].praise = ShortPraise::Always;
  r[0].praise = ShortPraise::None;
  r[11].praise = ShortPraise::AllStages;
  r[12].praise = ShortPraise::Full;

  // Voices: the introduction, the task (variant A) and the hint.
  auto set = [&](int n, ShortVoice intro, ShortVoice task, ShortVoice hint, bool drag) {
    // The calls below take the scene first, but the voices inside them carry the asset number. An
    // empty task voice goes with a false entry in `kTask`; keep the two in step.
    r[n].intro = std::move(intro);
    r[n].task = std::move(task);
    r[n].hint = std::move(hint);
    r[n].hint_drag = drag;
  };
  set(0, vc(0, "p1"), vp(0, "p2"), v("shorts_g0_p1_", F::Colour, "_2"), false);
  set(1, vp(1, "p1"), vc(1, "p2"), vc(1, "p2"), true);
  set(2, vp(2, "p1"), vc(2, "p1"), vc(2, "p1"), true);
  set(3, vc(3, "p1"), vc(3, "p2"), vc(3, "p2"), true);
  set(4, vc(4, "p1"), {}, vc(4, "p2"), true);
  set(5, vc(5, "p1"), {}, vc(5, "p2"), true);
  set(6, vc(6, "p1"), {}, vc(6, "p2"), true);
  set(7, vc(8, "p2"), {}, vc(8, "p2"), false);
  set(8, vc(9, "p1"), {}, vc(9, "p1"), false);
  set(9, vp(13, "p1"), vc(13, "p2"), vc(13, "p2"), false);
  set(10, vp(14, "p1"), vc(14, "p2"), vc(14, "p2"), false);
  set(11, vc(17, "p1"), vc(17, "p2"), vc(17, "p2"), true);
  set(12, vc(19, "p1"), {}, vc(19, "p2"), true);
  set(13, vc(26, "p1"), {}, vc(26, "p2"), false);
  set(14, vp(29, "p1"), vc(29, "p2"), vc(29, "p2"), false);
  set(15, vc(38, "p1"), {}, vc(38, "p2"), false);
  set(16, vc(43, "p1"), {}, vc(43, "p2"), false);
  set(17, vp(46, "p1"), vc(46, "p2"), vc(46, "p2"), false);
  set(18, vc(50, "p1"), vc(50, "p2"), vc(50, "p2"), false);
  set(19, v("shorts_g53_p", F::Pair, "_1"), {}, v("shorts_g53_p", F::Pair, "_2"), true);

  // Colours.
  auto cols = [&](int n, int distractors, int copies, std::vector<int> forbidden = {}) {
    // Scenes 13 and 16 to 19 have no call and keep the loop's 2 distractors and 1 copy, with no
    // colour forbidden.
    r[n].distractors = distractors;
    r[n].copies = copies;
    r[n].forbidden_colors = std::move(forbidden);
  };
  cols(0, 3, 1);
  r[0].second_target_early = true;
  cols(1, 4, 3, {kWhite, kBlack});
  cols(2, 4, 4, {kWhite, kBlack});
  cols(3, 2, 1, {kBrown, kBlack});
  cols(4, 7, 6, {kGreen});
  cols(5, 2, 1);
  cols(6, 2, 1);
  r[7].has_colors_list = false;
  cols(8, 13, 6, {kBlack, kGrey});
  cols(9, 5, 5, {kGreen});
  cols(10, 2, 1, {kWhite, kBlack});
  cols(11, 2, 1, {kWhite, kLightBlueA, kLightBlueB});
  cols(12, 3, 2, {kYellow});
  cols(14, 2, 1, {kWhite, kLightBlueB});
  cols(15, 2, 1, {kWhite, kBlack});
  r[19].second_colour = true;

  for (int n : {0, 1, 2, 3, 8, 11, 13, 18}) {
    // Built from the asset, not the scene: scene 11 gives "shorts/short_17/short_bg.png".
    r[n].background = "shorts/short_" + std::to_string(r[n].asset) + "/short_bg.png";
  }
  for (int n : {0, 3, 9, 13, 14, 15, 16, 17, 19}) r[n].ambient = "snd_short_" + std::to_string(r[n].asset) + "_idle";
  r[4].ambient = "snd_short_4_beee";
  r[5].ambient = "snd_short_5_foam";

  auto hand = [&](std::initializer_list<int> scenes, double xs, double ys, double angle) {
    // The lists below name each of the twenty scenes once; a scene left out would keep the row's
    // default pose of 1, 1, 0.
    for (int n : scenes) {
      r[n].hand_xscale = xs;
      r[n].hand_yscale = ys;
      r[n].hand_angle = angle;
    }
  };
  hand({2, 4, 8, 9}, 1, 1, 0);
  hand({0}, 1, -1, 0);
  hand({1}, -1, 1, 12);
  hand({3}, -1, 1, 0);
  hand({5, 6}, -1, -1, -50);
  hand({7, 10, 11, 13, 14, 15, 16, 17, 18}, -1, -1, -38);
  hand({12}, -1, 1, -90);
  hand({19}, -1, -1, 0);

  const int kGoals[][2] = {{1, 3}, {2, 4}, {4, 6}, {7, 2}, {8, 6}, {9, 5}, {11, 9}, {12, 2}};
  // Pairs of scene and goal; scenes not listed keep 0 and so have no bar.
  for (const auto& g : kGoals) r[g[0]].bar_goal = g[1];
  r[7].bar_dx = 60;
  r[7].bar_scaled = true;
  return r;
}

}  // namespace

const ShortSceneRow& short_scene_row(int scene) {
  // Built on the first call and kept until the program ends, so returned references stay valid.
  static const std::array<ShortSceneRow, 20> kRows = build();
  // Scene -1 or 20 gives row 0 instead of reading outside the array.
  if (scene < 0 || scene >= 20) return kRows[0];
  return kRows[static_cast<std::size_t>(scene)];
}
