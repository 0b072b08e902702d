// Skeleton files and the skeletons' manifest.
#include <filesystem>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_library.h"
#include "tests/fuzz/fuzz.h"

namespace {

namespace fs = std::filesystem;

const std::string kSkeletons = std::string(COLOURS_TEST_ASSET_DIR) + "/skeletons";

const fuzz::Add skeleton({
    .name = "skeleton",
    .corpus = {fuzz::asset("skeletons/spr_transition.json"), fuzz::asset("skeletons/spr_hand_help.json"),
               fuzz::asset("skeletons/spr_game_over_bear.json")},
    .read =
        [](const std::string& path) {
          // The atlases sit beside the file, as they do in the game.
          const fs::path dir = fs::path(path).parent_path();
          std::error_code ec;
          for (const auto& e : fs::directory_iterator(kSkeletons, ec)) {
            // Pictures already beside the input are left alone, so the copying is done once per
            // folder and not for each mutated file.
            if (e.path().extension() == ".png" && !fs::exists(dir / e.path().filename())) {
              fs::copy_file(e.path(), dir / e.path().filename(), ec);
            }
          }
          (void)plat::load_skeleton_file(path);
        },
});

// The manifest of built-in skeletons, loaded into the running game's graphics.
const fuzz::Add skeletons_manifest({
    .name = "skeletons_manifest",
    .corpus = {fuzz::asset("skeletons.json")},
    .read =
        [](const std::string& path) {
          const fs::path dir = fs::path(path).parent_path() / "skeleton_assets";
          std::error_code ec;
          fs::create_directories(dir, ec);
          // The old link has to go before the new one is made, since creating a link fails on a
          // name that exists. The skeletons folder below does not change with the input, so its
          // link is kept.
          fs::remove(dir / "skeletons.json", ec);
          fs::create_symlink(path, dir / "skeletons.json", ec);
          if (!fs::exists(dir / "skeletons")) fs::create_directory_symlink(kSkeletons, dir / "skeletons", ec);
          plat::SkeletonLibrary lib;
          plat::Graphics& g = plat::eng().gfx();
          // The graphics get a library local to this call, so what the mutated manifest loads does
          // not go into the shared one.
          g.set_skeleton_driver(&lib);
          (void)lib.load_builtins(g, dir.string());
          // The shared library must be put back before lib goes out of scope, or the graphics
          // would keep a pointer to a destroyed object.
          g.set_skeleton_driver(&plat::skeletons());
        },
    .iterations = 500,
});

}  // namespace
