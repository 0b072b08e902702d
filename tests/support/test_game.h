#pragma once
// The game in-process for tests: a temporary data folder, a fixed seed, a frame
// clock, headless audio and the recording graphics.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/engine.h"

namespace test {

struct TestGameOptions {
  std::string device_language = "en";
  int display_w = 1280, display_h = 720;
  std::uint64_t seed = 1;
  // Platform settings written to the data folder's platform.ini before start.
  std::string platform_ini;
  // Files put in the data folder before start: {name, content}.
  std::vector<std::pair<std::string, std::string>> files;
  // Registers the whole game; off for tests that build their own rooms.
  bool register_game = true;
  // Room built at start; empty: none (the test calls start()).
  std::string first_room = "room_start";
};

// Options for tests that declare their own rooms and start one themselves.
inline TestGameOptions bare_options() {
  TestGameOptions o;
  o.register_game = false;
  o.first_room.clear();
  return o;
}

// Options for a returning English player, whom the boot takes from the logo straight to the
// main menu; nothing is started, so a test can open the display it wants first.
inline TestGameOptions returning_player_options(std::uint64_t seed = 1) {
  TestGameOptions o;
  o.seed = seed;
  o.first_room.clear();
  o.files = {{"lang_new.ini", "[main]\nlang=en\n"}, {"first_start.txt", "kek\n"}};
  return o;
}

class TestGame;
// Starts the boot and runs it until it has left the start room; false if it never did.
bool boot_to_menu(TestGame& game);

class TestGame {
 public:
  explicit TestGame(TestGameOptions opt = {});
  ~TestGame();
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  plat::Engine& engine() { return *engine_; }
  void start(const std::string& room);

  // Runs n whole frames.
  void step(int n = 1);
  // Runs frames until pred() holds or max frames pass; true when it held.
  template <class Pred>
  bool step_until(Pred pred, int max) {
    for (int i = 0; i < max; ++i) {
      if (pred()) return true;
      step();
    }
    return pred();
  }

  // Inputs for the next frame, in display pixels.
  void press(int finger, double x, double y);
  void move(int finger, double x, double y);
  void release(int finger, double x, double y);
  // The same in room coordinates, through the current view.
  void press_room(int finger, double x, double y);
  void move_room(int finger, double x, double y);
  void release_room(int finger, double x, double y);
  void back();
  void async(const std::string& kind, const plat::ValueMap& map);
  void async_without_map(const std::string& kind);

  template <class T>
  T* find() {
    return engine_->first<T>();
  }
  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    engine_->with<T>([&](T& i) { out.push_back(&i); });
    return out;
  }
  std::vector<std::string> object_names();

  const std::string& data_dir() const { return data_dir_; }
  bool file_exists(const std::string& name) const;
  std::string read_file(const std::string& name) const;
  void write_file(const std::string& name, const std::string& content) const;
  const std::vector<std::string>& debug_lines() const { return engine_->log().lines(); }
  bool has_debug_line(const std::string& line) const;
  // The analytics log, one JSON text per line.
  std::vector<std::string> analytics_lines() const;

 private:
  std::string data_dir_;
  std::unique_ptr<plat::Engine> engine_;
  double to_display_x(double rx) const;
  double to_display_y(double ry) const;
  bool back_down_ = false;
};

}  // namespace test
