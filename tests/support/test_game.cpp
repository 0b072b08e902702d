/*
 * Drives one engine over a temporary data folder. The constructor writes the files before it
 * configures the engine, then registers the game or just the service hooks and may start a room.
 * After that a test queues input or async events and calls step() to run the frames that handle
 * them. Room coordinates pass through the current view to become display pixels first.
 */
#include "tests/support/test_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/app.h"
#include "platform/runtime/run_config.h"
#include "services/register.h"
#include "shell/game.h"

namespace test {

namespace fs = std::filesystem;

TestGame::TestGame(TestGameOptions opt) {
  std::string tmpl = (fs::temp_directory_path() / "colours-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  data_dir_ = mkdtemp(buf.data()) ? std::string(buf.data()) : tmpl;
  // The listed files go first, so a non-empty platform_ini overwrites a "platform.ini" among them.
  for (const auto& [name, content] : opt.files) write_file(name, content);
  if (!opt.platform_ini.empty()) write_file("platform.ini", opt.platform_ini);

  plat::EngineConfig ec;
  ec.seeded = true;
  ec.seed = opt.seed;
  ec.frame_clock = true;
  ec.display_w = opt.display_w;
  ec.display_h = opt.display_h;
  engine_ = std::make_unique<plat::Engine>(ec);
  engine_->log().capture(true);

  plat::RunConfig rc;
  rc.headless = true;
  rc.data_dir = data_dir_;
  rc.asset_dir = COLOURS_TEST_ASSET_DIR;
  rc.device_language = opt.device_language;
  rc.analytics_log = data_dir_ + "/analytics.jsonl";
  plat::setup_engine(*engine_, rc);
  plat::use_graphics(*engine_, nullptr);

  if (opt.register_game) {
    register_game(*engine_);
  } else {
    install_service_hooks(*engine_);
  }
  if (!opt.first_room.empty()) start(opt.first_room);
}

TestGame::~TestGame() {
  // The engine goes before the folder, so that nothing it does while shutting down finds its data
  // folder already deleted.
  engine_.reset();
  std::error_code ec;
  fs::remove_all(data_dir_, ec);
}

void TestGame::start(const std::string& room) { engine_->start(room); }

bool boot_to_menu(TestGame& game) {
  game.start("room_start");
  // Any room other than room_start counts as success, whichever it is; the boot gets 3000 frames
  // to reach one.
  return game.step_until([&] { return game.engine().room_name() != "room_start"; }, 3000);
}

void TestGame::step(int n) {
  for (int i = 0; i < n; ++i) {
    engine_->frame();
    // After back(), the key is down for one frame: step(3) runs the first frame with it pressed,
    // then queues the release before the second.
    if (back_down_) {
      engine_->input().key_up(plat::kKeyBack);
      back_down_ = false;
    }
  }
}

void TestGame::press(int f, double x, double y) { engine_->input().press(f, x, y); }
void TestGame::move(int f, double x, double y) { engine_->input().move(f, x, y); }
void TestGame::release(int f, double x, double y) { engine_->input().release(f, x, y); }

// Takes the offset from the view's left edge, scales it to the port and adds the port's place on
// the display. With v.x 100, v.w 640 and a port 1280 wide at 0, room x 420 becomes (420 - 100) *
// 1280 / 640 = 640. A view without width gives 0 instead of a division by zero; without a display
// width the port size is used with no offset.
double TestGame::to_display_x(double rx) const {
  const plat::View& v = engine_->view();
  if (v.w == 0) return 0;
  if (engine_->display_w() <= 0) return (rx - v.x) * v.port_w / v.w;
  const plat::PortRect r =
      plat::port_on_display(engine_->display_w(), engine_->display_h(), v.port_w, v.port_h, v.centred);
  return r.x + (rx - v.x) * r.w / v.w;
}

double TestGame::to_display_y(double ry) const {
  const plat::View& v = engine_->view();
  if (v.h == 0) return 0;
  if (engine_->display_h() <= 0) return (ry - v.y) * v.port_h / v.h;
  const plat::PortRect r =
      plat::port_on_display(engine_->display_w(), engine_->display_h(), v.port_w, v.port_h, v.centred);
  return r.y + (ry - v.y) * r.h / v.h;
}

void TestGame::press_room(int f, double x, double y) { press(f, to_display_x(x), to_display_y(y)); }
void TestGame::move_room(int f, double x, double y) { move(f, to_display_x(x), to_display_y(y)); }
void TestGame::release_room(int f, double x, double y) { release(f, to_display_x(x), to_display_y(y)); }

void TestGame::back() {
  engine_->input().key_down(plat::kKeyBack);
  back_down_ = true;
}

void TestGame::async(const std::string& kind, const plat::ValueMap& map) {
  plat::AsyncEvent ev;
  ev.kind = kind;
  ev.has_map = true;
  ev.map = map;
  engine_->post_async(ev);
}

void TestGame::async_without_map(const std::string& kind) {
  plat::AsyncEvent ev;
  ev.kind = kind;
  engine_->post_async(ev);
}

std::vector<std::string> TestGame::object_names() {
  std::vector<std::string> out;
  engine_->with<plat::Instance>([&](plat::Instance& i) { out.push_back(i.object_name()); });
  return out;
}

bool TestGame::file_exists(const std::string& name) const { return fs::exists(fs::path(data_dir_) / name); }

// A file that is missing or cannot be opened reads as an empty string, so use file_exists() to
// tell it from an empty file.
std::string TestGame::read_file(const std::string& name) const {
  std::ifstream in(fs::path(data_dir_) / name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void TestGame::write_file(const std::string& name, const std::string& content) const {
  fs::path p = fs::path(data_dir_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

bool TestGame::has_debug_line(const std::string& line) const {
  const auto& l = debug_lines();
  return std::find(l.begin(), l.end(), line) != l.end();
}

// Blank lines are dropped, and a log not yet written gives an empty list.
std::vector<std::string> TestGame::analytics_lines() const {
  std::vector<std::string> out;
  std::istringstream in(read_file("analytics.jsonl"));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

}  // namespace test
