#pragma once
// Rooms of our own with the voice queue, a probe that runs code inside a frame's step
// (where the game calls `snd`), a receiver of callbacks, and a WAV writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "tests/support/test_game.h"

namespace sound_test {

// Runs a function once, in the step phase, before the instances made after it.
class step_probe : public plat::Instance {
  OBJECT(step_probe, plat::Instance)

 public:
  std::function<void()> fn;
  void on_step() override {
    if (!fn) return;
    auto f = std::move(fn);
    fn = nullptr;
    f();
  }
  void on_draw() override {}
};

// Records every custom event raised on it with the frame it came in.
class listener : public plat::Instance {
  OBJECT(listener, plat::Instance)

 public:
  std::vector<std::pair<int, std::uint64_t>> events;
  void on_create() override { persistent = true; }
  void on_user_event(int n) override { events.emplace_back(n, plat::eng().frame_number()); }
  void on_draw() override {}
};

struct WavSpec {
  // A rate that is a multiple of 60 keeps the frame-clocked mixer's positions whole.
  int rate = 6000;
  int frames = 3000;  // samples per channel
  int channels = 1;
  int bits = 16;
  bool list_chunk = false;  // a "LIST" chunk before "data"
};

inline void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

inline std::string wav(const WavSpec& w) {
  std::string data;
  const int bytes = w.bits / 8;
  for (int i = 0; i < w.frames * w.channels; ++i) {
    const int v = (i / 20) % 2 ? 6000 : -6000;
    if (bytes == 2) put16(data, static_cast<unsigned>(v) & 0xFFFF);
    else data += static_cast<char>(v > 0 ? 200 : 50);
  }
  std::string body = "WAVEfmt ";
  put32(body, 16);
  put16(body, 1);
  put16(body, static_cast<unsigned>(w.channels));
  put32(body, static_cast<std::uint32_t>(w.rate));
  put32(body, static_cast<std::uint32_t>(w.rate * w.channels * bytes));
  put16(body, static_cast<unsigned>(w.channels * bytes));
  put16(body, static_cast<unsigned>(w.bits));
  if (w.list_chunk) {
    body += "LIST";
    put32(body, 12);
    body += "INFOdata!xyz";  // holds the tag itself: only a chunk walk finds the real data
  }
  body += "data";
  put32(body, static_cast<std::uint32_t>(data.size()));
  body += data;
  std::string out = "RIFF";
  put32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() : game(test::bare_options()) {
    plat::Engine& e = game.engine();
    e.define_room("room_a");
    e.define_room("room_b");
    game.start("room_a");
    probe = e.create<step_probe>(0, 0, 0, [](step_probe& p) { p.persistent = true; });
    ctl = e.create<snd_controller>(0, 0, 0);
    shell_globals().current_mod = "en";
  }

  plat::Audio& audio() { return game_audio(); }
  // Runs f inside the next frame's step.
  void in_step(std::function<void()> f) {
    probe->fn = std::move(f);
    game.step();
  }
  // The frame now running (or, between frames, the next one).
  std::uint64_t frame() { return game.engine().frame_number(); }
  // Frames a sound asset or voice lasts, rounded up.
  int frames_of(int id) { return static_cast<int>(std::ceil(audio().length(id) * plat::kFps - 1e-6)); }
  bool asset_playing(const std::string& name) { return audio().is_playing(sound_named(name)); }
  // A shipped asset file's full path.
  static std::string shipped(const std::string& rel) { return std::string(COLOURS_TEST_ASSET_DIR) + "/" + rel; }
  void copy_shipped(const std::string& rel, const std::string& to) {
    const auto bytes = plat::file_read(shipped(rel));
    ASSERT_TRUE(bytes) << rel;
    game.write_file(to, *bytes);
  }

  test::TestGame game;
  step_probe* probe = nullptr;
  snd_controller* ctl = nullptr;
};

}  // namespace sound_test
