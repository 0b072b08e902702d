#pragma once
// The language screen with the front end alone: the real asset-pack service over a
// folder of packs (or the local HTTP server), the back button and the touch pool, and
// the screen's images at their stand-in sizes.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "front_end/language/btn_alt_menu.h"
#include "front_end/language/btn_language.h"
#include "front_end/language/controller_language.h"
#include "front_end/register.h"
#include "platform/device/asset_packs.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "shell/dialogs/no_internet.h"
#include "shell/game.h"
#include "shell/game_over/button_back.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/touch/mtPool.h"
#include "shell/view/bg.h"
#include "shell/view/setup_view.h"
#include "tests/support/local_http_server.h"
#include "tests/support/pack_source.h"
#include "tests/support/test_game.h"

namespace language_test {

inline std::string shipped(const std::string& path) {
  std::ifstream in(std::string(COLOURS_TEST_ASSET_DIR) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ScreenSetup {
  std::string device = "nl";
  bool online = true;
  bool http = false;         // the packs over the local HTTP server
  int chunk_delay_ms = 0;    // > 0: the body comes slowly (HTTP only)
  std::string files_ini;     // "lang_new.ini" before start; empty: none
  bool gl = false;           // the caller opens a GL display before start
  std::string packs_dir;     // served in place of the test's own packs
};

struct LanguageScreen {
  test::PackSource src;
  std::unique_ptr<test::LocalHttpServer> server;
  std::unique_ptr<test::TestGame> game;
  button_back* back = nullptr;

  explicit LanguageScreen(const ScreenSetup& s) {
    std::string source = src.dir();
    if (s.http) {
      test::ServeFolder f;
      f.root = s.packs_dir.empty() ? src.dir() : s.packs_dir;
      f.chunk = 4096;
      f.chunk_delay_ms = s.chunk_delay_ms;
      server = std::make_unique<test::LocalHttpServer>(std::move(f));
      source = server->address("/");
    }
    test::TestGameOptions o = test::bare_options();
    o.device_language = s.device;
    o.platform_ini = "[packs]\nsource = " + source + "\n[network]\nconnected = " + (s.online ? "1" : "0") + "\n";
    if (!s.files_ini.empty()) o.files.emplace_back("lang_new.ini", s.files_ini);
    game = std::make_unique<test::TestGame>(o);
    plat::Engine& en = e();
    declare_rooms(en);
    for (const auto& r : en.rooms()) r->on_create([] { setup_view(); });
    register_front_end(en);
    if (!s.gl) add_images();
    ShellGlobals& g = shell_globals();
    g.current_mod = "xx";
    g.language_to_load = "xx";
    g.allowed_metrica_folders = {"first_step", "parent_corner"};
    services_globals().room_pre = "room_start";
  }

  void add_images() {
    auto& g = static_cast<plat::RecordingGraphics&>(e().gfx());
    g.add_image("spr_btn_language", 170, 70, 1, 85, 35);
    g.add_image("spr_btn_alt_menu", 420, 120, 1, 210, 60);
    g.add_image("spr_progress_bar", 500, 85, 2, 0, 0);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
    g.add_image("spr_no_internet", 700, 420, 1, 350, 210);
    g.add_image("spr_dl", 40, 40, 1, 20, 20);
    g.add_image("spr_sel", 40, 40, 1, 20, 20);
    g.add_image("spr_lang_blink", 200, 100, 1, 100, 100);
  }

  plat::Engine& e() { return game->engine(); }
  controller_language* ctl() { return game->find<controller_language>(); }
  plat::AssetPacks& packs() { return e().global<plat::AssetPacks>(); }

  // The start room with the persistent pieces, then the language screen.
  void open() {
    game->start("room_start");
    e().create<mtPool>(0, 0, 0);
    e().create<bg>(0, 0, 1000);
    back = e().create<button_back>(70, 70, -2000);
    e().room_goto("room_language");
    game->step();
  }

  void set_online(bool on) { e().global<plat::Settings>().set("network", "connected", on ? "1" : "0"); }

  // Frames with a short real pause (the service's worker runs in real time).
  template <class Pred>
  bool run_until(Pred pred, double seconds = 15) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      if (pred()) return true;
      game->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  }

  void tap(double x, double y) {
    game->press_room(0, x, y);
    game->step();
    game->release_room(0, x, y);
    game->step();
  }

  std::vector<btn_language*> list() { return game->all<btn_language>(); }
  btn_language* button(const std::string& code) {
    for (btn_language* b : list()) {
      if (b->language == code) return b;
    }
    return nullptr;
  }
  btn_alt_menu* alt(int type) {
    for (btn_alt_menu* b : game->all<btn_alt_menu>()) {
      if (b->b_type == type) return b;
    }
    return nullptr;
  }
  std::string ini(const std::string& key) {
    return plat::IniFile(game->data_dir() + "/lang_new.ini").read_text("main", key, "<none>");
  }
  // Reported events as "<folder> <json>"; has_event looks for a part of one.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const std::string& l : game->analytics_lines()) {
      const nlohmann::json j = nlohmann::json::parse(l);
      out.push_back(j.at("event").get<std::string>() + " " +
                    (j.at("json").is_null() ? std::string() : j.at("json").get<std::string>()));
    }
    return out;
  }
  bool has_event(const std::string& part) {
    for (const std::string& l : events()) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // A pack of voice clips as the game reads them: "<code>/<name>.ogg".
  void add_pack(const std::string& code, std::size_t padding = 0) {
    std::vector<test::ZipEntry> entries = {{"gc_red.ogg", shipped("ru/gc_red.ogg")}};
    if (padding > 0) entries.push_back({"padding.bin", test::noise(padding)});
    ASSERT_TRUE(src.add(code, entries, padding > 0));
  }
};

}  // namespace language_test
