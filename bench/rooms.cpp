// The frame cost of every room that has content, headless at 1280 x 720, through the
// real game: the boot runs first from a prepared data folder (English chosen, not a
// first launch), then each room is entered in turn, left to settle, and measured over
// its frames with a tap a second on its touch-aware instances in turn.
//   bench_rooms [--room NAME] [--frames N]
// One row per room: median logic ms, draw ms, draw calls and megapixels per frame, and
// the raw cost of filling as many blended pixels in one draw call (the baseline).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "platform/app/app.h"
#include "platform/runtime/display.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "shell/boot/room_goto_f.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/game.h"
#include "shell/touch/mtObj.h"
#include "shell/view/bg.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 1280, kH = 720;
constexpr int kSettle = 60;

// Frames a room runs before it is measured. The ocean's bubbles live 20,000 frames, so
// their count (about 975) stands only after that.
int settle_frames(const std::string& room) { return room == "room_g3" ? 21000 : kSettle; }

struct Row {
  std::string room;
  std::string note;  // why nothing was measured, or what happened
  int frames = 0;
  double logic_ms = 0, draw_ms = 0, calls = 0, mpix = 0, raw_ms = 0;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A tap a second on the room's own touch-aware instances, in turn.
void tap_pattern(plat::Engine& e, int frame, int& next) {
  const int phase = frame % 60;
  if (phase != 0 && phase != 5) return;
  std::vector<const plat::Instance*> targets;
  e.with<mtObj>([&](mtObj& m) {
    if (!m.persistent && m.visible) targets.push_back(&m);
  });
  if (targets.empty()) return;
  const plat::Instance* t = targets[next % targets.size()];
  const plat::View& v = e.view();
  const double dx = v.w != 0 ? (t->x - v.x) * e.display_w() / v.w : 0;
  const double dy = v.h != 0 ? (t->y - v.y) * e.display_h() / v.h : 0;
  if (phase == 0) {
    e.input().press(0, dx, dy);
  } else {
    e.input().release(0, dx, dy);
    ++next;
  }
}

// Runs the frames of one row in the current room; stops early when the room is left.
Row measure(plat::Engine& e, const std::string& name, int frames, bool taps) {
  Row row;
  row.room = name;
  std::vector<double> logic, draw, calls, pix;
  int next = 0;
  e.set_measuring(true);
  for (int f = 0; f < frames; ++f) {
    if (taps) tap_pattern(e, f, next);
    e.frame();
    if (e.room_name() != name) {
      row.note = "left for " + e.room_name() + " after " + std::to_string(f + 1) + " frames";
      break;
    }
    const plat::FrameCost& c = e.frame_cost();
    logic.push_back(c.logic_ms);
    draw.push_back(c.draw_ms);
    calls.push_back(static_cast<double>(c.draw_calls));
    pix.push_back(c.pixels / 1e6);
  }
  e.set_measuring(false);
  row.frames = static_cast<int>(logic.size());
  row.logic_ms = median(logic);
  row.draw_ms = median(draw);
  row.calls = median(calls);
  row.mpix = median(pix);
  return row;
}

bool has_content(plat::Engine& e, const plat::RoomDef& r) {
  if (!r.placed.empty() || !r.creation_code.empty()) return true;
  // Rooms drawn by the persistent objects alone (the room's background) count too.
  if (const bg* b = e.first<bg>(); b && b->visible && b->sprite_index >= 0) return true;
  bool drawn = false;
  e.with<plat::Instance>([&](plat::Instance& i) {
    if (!i.persistent) drawn = true;
  });
  return drawn;
}

}  // namespace

int main(int argc, char** argv) {
  std::string only;
  int frames = 300;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--room" && k + 1 < argc) {
      only = argv[++k];
    } else if (a == "--frames" && k + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++k]));
    } else {
      std::fprintf(stderr, "usage: bench_rooms [--room NAME] [--frames N]\n");
      return 2;
    }
  }
  BenchGame game;
  std::string error;
  if (!start_bench_game("rooms", kW, kH, game, error)) {
    std::fprintf(stderr, "bench_rooms: %s\n", error.c_str());
    return 1;
  }
  plat::Engine& engine = *game.engine;

  std::vector<Row> rows;
  // The start room is measured as the boot runs through it.
  if (only.empty() || only == kFirstRoom) rows.push_back(measure(engine, kFirstRoom, 60 * 30, false));
  run_bench_boot(engine);
  if (engine.room_name() == kFirstRoom) {
    std::fprintf(stderr, "bench_rooms: the boot did not leave the start room\n");
    return 1;
  }

  for (const auto& r : engine.rooms()) {
    if (r->name == kFirstRoom || (!only.empty() && r->name != only)) continue;
    room_goto_f(r->name);
    for (int n = 0; n < 3 && engine.room_name() != r->name; ++n) engine.frame();
    if (engine.room_name() != r->name) {
      rows.push_back({r->name, "cannot be entered alone (went on to " + engine.room_name() + ")"});
      continue;
    }
    if (!has_content(engine, *r)) {
      if (!only.empty()) rows.push_back({r->name, "no content yet"});
      continue;
    }
    const int settle = settle_frames(r->name);
    for (int n = 0; n < settle && engine.room_name() == r->name; ++n) engine.frame();
    if (engine.room_name() != r->name) {
      rows.push_back({r->name, "left by itself for " + engine.room_name() + " while settling"});
      continue;
    }
    rows.push_back(measure(engine, r->name, frames, true));
    // The main menu's exit dialog, opened by the back key.
    if (only.empty() && (r->name == "room_menu_old" || r->name == "room_menu_new")) {
      engine.input().key_down(plat::kKeyBack);
      engine.frame();
      engine.input().key_up(plat::kKeyBack);
      for (int n = 0; n < kSettle; ++n) engine.frame();
      if (engine.exists<exit_dialog>()) {
        Row d = measure(engine, r->name, frames, false);
        d.room += " + exit_dialog";
        rows.push_back(d);
      }
    }
  }

  std::printf("bench_rooms: %dx%d headless, %d frames per room (medians per frame)\n", kW, kH, frames);
  std::printf("%-32s %9s %9s %7s %8s %9s %7s\n", "room", "logic ms", "draw ms", "calls", "Mpixels", "raw ms",
              "frames");
  for (Row& r : rows) {
    if (r.frames == 0) {
      std::printf("%-32s %s\n", r.room.c_str(), r.note.empty() ? "nothing measured" : r.note.c_str());
      continue;
    }
    r.raw_ms = raw_fill_ms(r.mpix * 1e6);
    std::printf("%-32s %9.3f %9.3f %7.0f %8.2f %9.3f %7d %s\n", r.room.c_str(), r.logic_ms, r.draw_ms, r.calls,
                r.mpix, r.raw_ms, r.frames, r.note.c_str());
  }
  std::error_code rm;
  fs::remove_all(game.data, rm);
  return 0;
}
