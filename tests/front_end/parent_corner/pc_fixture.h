#pragma once
// The parent corner after a real boot: the old main menu's boot, the corner's
// images at their stand-in sizes, its addresses as settings, and the analytics
// folders open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front_end/parent_corner/frame_pc.h"
#include "front_end/parent_corner/link_parent.h"
#include "front_end/parent_corner/pc_btn_parent.h"
#include "front_end/parent_corner/pc_controller.h"
#include "front_end/parent_corner/text_settings_pc.h"
#include "front_end/texts/text_tables.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "tests/front_end/menu_old/menu_fixture.h"

namespace pc {

inline void add_images(plat::Engine &e) {
  auto *g = dynamic_cast<plat::RecordingGraphics *>(&e.gfx());
  if (!g)
    return;
  g->add_image("spr_frame_pc", 640, 380, 1, 320, 190);
  for (const char *name : {"spr_pc_btn_voice", "spr_pc_btn_music"})
    g->add_image(name, 260, 64, 2, 130, 32);
  for (const char *name :
       {"spr_pc_btn_lang", "spr_pc_btn_roadmap", "spr_pc_btn_other_games"}) {
    g->add_image(name, 260, 64, 1, 130, 32);
  }
  g->add_image("spr_roadmap_frame", 420, 400, 1, 210, 200);
  g->add_image("spr_roadmap_date", 150, 48, 1, 75, 24);
}

struct Corner {
  std::string language = "en";
  bool online = true;
};
inline Corner in_language(const std::string &code) {
  Corner c;
  c.language = code;
  return c;
}
inline Corner offline() {
  Corner c;
  c.online = false;
  return c;
}

inline menu::Boot boot(const Corner &c) {
  menu::Boot b;
  b.language = c.language;
  // The first-run overlays have been seen.
  b.settings = "[vars]\nblock_everything_except_g_shorts = "
               "0\nblock_everything_except_g1 = 0\n";
  b.platform_ini =
      std::string("[links]\nprivacy_a=https://example.org/"
                  "privacy\nterms_of_use=https://example.org/terms\n") +
      "other_games=https://example.org/apps\n[network]\nconnected=" +
      (c.online ? "1" : "0") + "\n";
  return b;
}

struct CornerGame {
  explicit CornerGame(const Corner &c = {})
      : m(boot(c), [](menu::MenuGame &g) { add_images(g.e); }) {
    shell_globals().allowed_metrica_folders = {"new_mnt", "parent_corner"};
  }

  menu::MenuGame m;
  test::TestGame &game = m.game;
  plat::Engine &e = m.e;

  // Asks for the room and runs the frame that builds it; the room's first frame
  // is next.
  void go(const std::string &room) {
    e.room_goto(room);
    game.step();
    ASSERT_EQ(e.room_name(), room);
  }
  // Into the corner, its second frame run: the frame group in place, the terms
  // link made.
  void enter() {
    go("room_pc_new");
    game.step(2);
  }
  template <class T> T *find() { return e.first<T>(); }
  // Press and release over the instance, one frame each.
  void tap(const plat::Instance *i) {
    ASSERT_NE(i, nullptr);
    game.press_room(0, i->x, i->y);
    game.step();
    game.release_room(0, i->x, i->y);
    game.step();
  }
  // Steps from the release's frame on until an address opens; the frames that
  // took, 0 when it opened in the release's frame itself, -1 when none opened
  // within `max`.
  int frames_to_open(int max = 120) {
    for (int i = 0; i <= max; ++i) {
      if (!plat::opened_urls().empty())
        return i;
      game.step();
    }
    return -1;
  }
  // Analytics lines holding every one of the parts.
  int reports(const std::vector<std::string> &parts) {
    int n = 0;
    for (const std::string &line : game.analytics_lines()) {
      bool all = true;
      for (const std::string &p : parts)
        all = all && line.find(p) != std::string::npos;
      n += all;
    }
    return n;
  }
};

} // namespace pc
