#pragma once
// The asset-pack service in a bare room, over a local folder or the local HTTP
// server, with a recorder of its answers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/device/asset_packs.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "tests/support/local_http_server.h"
#include "tests/support/pack_source.h"
#include "tests/support/test_game.h"

namespace packs_test {

namespace fs = std::filesystem;

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Via { Http, Folder };

inline std::string via_name(const ::testing::TestParamInfo<Via>& i) {
  return i.param == Via::Http ? "Http" : "Folder";
}

struct PackService {
  test::PackSource src;
  std::unique_ptr<test::LocalHttpServer> server;
  std::unique_ptr<test::TestGame> game;
  test::pack_answer_log* log = nullptr;

  // The source as the service sees it: the folder, or the server's base address.
  std::string source(Via via, test::ServeFolder opt, const std::string& base = "/") {
    if (via == Via::Folder) return src.dir();
    opt.root = src.dir();
    server = std::make_unique<test::LocalHttpServer>(std::move(opt));
    return server->address(base);
  }

  // more_ini follows the [packs] source line: keys of [packs] first, then other sections.
  void boot(const std::string& source, const std::string& more_ini = "", const std::string& pack_dir = "") {
    test::TestGameOptions o = test::bare_options();
    o.platform_ini = "[packs]\nsource = " + source + "\n" + more_ini;
    game = std::make_unique<test::TestGame>(o);
    if (!pack_dir.empty()) game->engine().global<plat::RunConfig>().pack_dir = pack_dir;
    game->engine().define_room("room_test");
    game->start("room_test");
    log = game->engine().create<test::pack_answer_log>(0, 0, 0);
  }

  plat::AssetPacks& packs() { return game->engine().global<plat::AssetPacks>(); }
  std::string pack_dir() { return game->engine().global<plat::RunConfig>().pack_dir; }

  // Frames with a short real pause between them (the worker runs in real time),
  // until pred holds or the time is up.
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
  bool wait_finals(size_t n, double seconds = 15) {
    return run_until([&] { return log->finals().size() >= n; }, seconds);
  }
  bool partial_empty() {
    const std::string p = pack_dir() + "/" + plat::AssetPacks::kPartial;
    std::error_code ec;
    return !fs::exists(p, ec) || fs::is_empty(p, ec);
  }
  // Waits for every worker to wind down; true when ".partial" ends up empty.
  bool settles() { return run_until([&] { return partial_empty(); }, 15); }

  std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> out;
    for (std::string n = packs().find_first(folder); !n.empty(); n = packs().find_next()) out.push_back(n);
    return out;
  }
};

}  // namespace packs_test
