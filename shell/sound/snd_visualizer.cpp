/*
 * Keeps a list of labels on each overlay and draws it as rows of text. The three add functions
 * differ only in kind and frame count and share `add_entry`, which does nothing when no overlay
 * exists. `on_end_step` counts the entries down and `on_draw_end` paints those that remain.
 */
#include "shell/sound/snd_visualizer.h"

#include <algorithm>

#include "platform/runtime/engine.h"
#include "shell/globals.h"

namespace {

constexpr int kShortFrames = 20;
constexpr double kTop = 400, kRowGap = 24, kHalfRow = 11;
// Colours hold blue in the high byte and red in the low one: 16711680 is 255 * 65536.
constexpr int kBlue = 16711680, kRed = 255;

void add_entry(const std::string& label, int kind, int frames) {
  if (label.find("msc") != std::string::npos && shell_globals().music == 0) return;
  plat::eng().with<snd_visualizer>([&](snd_visualizer& v) { v.arr_s.push_back({label, kind, frames}); });
}

}  // namespace

void snd_vis_add(const std::string& label) { add_entry(label, snd_visualizer::kShort, kShortFrames); }

void snd_vis_add(const std::string& label, const plat::Value&) { add_entry(label, snd_visualizer::kHeld, 0); }

void snd_vis_add(const std::string& label, const plat::Value&, int n) {
  // The extra frame makes up for the countdown, which erases an entry in the same pass that brings
  // it to 0.
  add_entry(label, snd_visualizer::kTimed, n + 1);
}

void snd_vis_del(const std::string& label) {
  plat::eng().with<snd_visualizer>([&](snd_visualizer& v) {
    std::erase_if(v.arr_s, [&](const snd_visualizer::Entry& e) { return e.label == label; });
  });
}

void snd_visualizer::on_end_step() {
  for (Entry& e : arr_s) {
    if (e.kind != kHeld) --e.frames;
  }
  // Held entries are stored with 0 frames, so without the kind test they would vanish at the first
  // pass.
  std::erase_if(arr_s, [](const Entry& e) { return e.kind != kHeld && e.frames <= 0; });
}

void snd_visualizer::on_room_end() { arr_s.clear(); }

void snd_visualizer::on_draw_end() {
  plat::Graphics& g = plat::eng().gfx();
  g.set_font("font1");
  g.set_halign(plat::HAlign::Left);
  g.set_valign(plat::VAlign::Middle);
  g.set_alpha(0.8);
  double y = kTop;
  for (const Entry& e : arr_s) {
    g.set_colour(plat::kWhite);
    g.draw_rect(9, y - kHalfRow, g.text_width("S: " + e.label) + 10, y + kHalfRow, false);
    // Both arrays are indexed by `kind`, so their order must follow the `Kind` enum.
    static constexpr const char* kPrefix[] = {"S: ", "L: ", "R: "};
    static constexpr int kColour[] = {plat::kBlack, kBlue, kRed};
    g.set_colour(kColour[e.kind]);
    g.draw_text(10, y, kPrefix[e.kind] + e.label);
    y += kRowGap;
  }
  g.set_alpha(1);
  g.set_colour(plat::kWhite);
}
