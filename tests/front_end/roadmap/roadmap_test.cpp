// The roadmap: nothing of its texts in the first frame, then three-line
// descriptions whose tops (and, left-aligned, left edges) stand where they were
// placed; the way back to the corner with the music as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "front_end/menu_music.h"
#include "front_end/roadmap/roadmap_date.h"
#include "front_end/roadmap/roadmap_text_parent.h"
#include "platform/text/text_renderer.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/game_over/button_back.h"
#include "shell/sound/snd.h"
#include "tests/front_end/parent_corner/pc_fixture.h"

namespace {

using pc::Corner;
using pc::CornerGame;

// Follows the roadmap's texts from placement through their first two frames and checks the music
// on the way back to the corner. The texts have no image in the first frame; in the second each
// gets one and shifts so that its top edge, and its left edge if left-aligned, stays where it was
// placed. Positions are therefore noted before any frame runs. The line counts come from laying
// the text out again at its own size and alignment.
int lines_of(const roadmap_text_parent &t) {
  plat::TextRenderer r(t.text, static_cast<int>(t.text_size()),
                       t.align == "left" ? 4 : 6, 378,
                       text_render_globals().cur_render_lang);
  int lines = 0;
  for (const plat::TextRun &run : r.runs())
    lines = std::max(lines, run.line + 1);
  return lines;
}

TEST(Roadmap, TheFirstFrameShowsNoTextThenTheTextsStandWherePlaced) {
  for (const char *language : {"en", "ar", "ja"}) {
    SCOPED_TRACE(language);
    CornerGame g(pc::in_language(language));
    g.go("room_roadmap");
    struct Placed {
      roadmap_text_parent *t;
      double x, y;
    };
    std::vector<Placed> texts;
    // Taken now because the second frame overwrites x and y.
    for (roadmap_text_parent *t : g.game.all<roadmap_text_parent>())
      texts.push_back({t, t->x, t->y});
    ASSERT_EQ(texts.size(), 4u);
    g.game.step(); // the first frame
    auto &gfx = static_cast<plat::RecordingGraphics &>(g.e.gfx());
    for (const Placed &p : texts)
      EXPECT_EQ(p.t->text_img, -1);
    for (roadmap_date *d : g.game.all<roadmap_date>())
      EXPECT_EQ(d->text_img, -1);
    // A copy, since the recorder's own list changes with the next frame.
    const auto before = gfx.calls;

    g.game.step();
    int descriptions = 0;
    for (const Placed &p : texts) {
      const roadmap_text_parent &t = *p.t;
      ASSERT_NE(t.text_img, -1);
      const double w = g.e.gfx().image_width(t.text_img),
                   h = g.e.gfx().image_height(t.text_img);
      // The image is drawn about its centre, so y moves down by half the height: an image 90 high
      // placed at 200 ends at y 245.
      EXPECT_DOUBLE_EQ(t.y - h / 2, p.y) << t.text;
      if (t.align == "left") {
        EXPECT_DOUBLE_EQ(t.x - w / 2, p.x);
        // The left edge is half the 378 wrap width left of 744, at 555.
        EXPECT_EQ(p.x, 744 - 189);
      } else {
        EXPECT_EQ(t.x, p.x);
      }
      if (t.is<roadmap_desc_text>()) {
        ++descriptions;
        EXPECT_EQ(lines_of(t), 3) << t.text;
      }
    }
    EXPECT_EQ(descriptions, 2);
    for (roadmap_date *d : g.game.all<roadmap_date>()) {
      EXPECT_EQ(d->text, "2023");
      EXPECT_NE(d->text_img, -1);
    }
    EXPECT_GT(gfx.calls.size(), before.size() + 5);
  }
}

TEST(Roadmap, TheSecondDescriptionIsLeftAlignedAndBothCarryTheirTexts) {
  CornerGame g;
  g.go("room_roadmap");
  g.game.step(2);
  std::vector<roadmap_desc_text *> d = g.game.all<roadmap_desc_text>();
  ASSERT_EQ(d.size(), 2u);
  // Sorted by the starting x, so the checks do not lean on the order the instances are listed in.
  std::sort(d.begin(), d.end(),
            [](auto *a, auto *b) { return a->xstart < b->xstart; });
  EXPECT_EQ(d[0]->align, "center");
  EXPECT_EQ(d[1]->align, "left");
  EXPECT_EQ(d[0]->text, hash_to_line_breaks(render_pc_text("new_menu_desc")));
  EXPECT_EQ(d[1]->text, hash_to_line_breaks(render_pc_text("pombly_desc")));
  std::vector<roadmap_head_text *> h = g.game.all<roadmap_head_text>();
  ASSERT_EQ(h.size(), 2u);
  std::sort(h.begin(), h.end(),
            [](auto *a, auto *b) { return a->xstart < b->xstart; });
  EXPECT_EQ(h[0]->text, render_pc_text("new_menu"));
  EXPECT_EQ(h[1]->text, render_pc_text("pombly"));
}

TEST(Roadmap, BackToTheCornerWithTheMusicAsItWas) {
  for (bool playing : {true, false}) {
    SCOPED_TRACE(playing);
    CornerGame g;
    g.enter();
    if (!playing) {
      // Stopping the loop is not enough: with the setting still on, entering the corner again
      // would start it.
      shell_globals().music = 0;
      menu_music_stop();
    }
    const int voice = menu_music_voice();
    g.tap(g.find<btn_roadmap>());
    g.game.step(3);
    ASSERT_EQ(g.e.room_name(), "room_roadmap");
    EXPECT_EQ(game_audio().is_playing(sound_named("snd_music")), playing);
    g.tap(g.find<button_back>());
    ASSERT_TRUE(g.game.step_until(
        [&] { return g.e.room_name() == "room_pc_new"; }, 10));
    g.game.step(2);
    EXPECT_EQ(game_audio().is_playing(sound_named("snd_music")), playing);
    if (playing) {
      // The same voice number means the loop ran on through both room changes instead of starting
      // over.
      EXPECT_EQ(menu_music_voice(), voice);
    }
  }
}

} // namespace
