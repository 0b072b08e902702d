// The remote configuration: the kept values read at launch, a fetched answer, and
// the JSON text inside its "enable_metrica" value, each through the game's apply.
#include <filesystem>

#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/runtime/settings.h"
#include "platform/services/remote_config.h"
#include "services/remote_config/remote_config_control.h"
#include "tests/fuzz/fuzz.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

namespace fs = std::filesystem;

// A launch of its own: `setup` places the input, then the controller applies twice.
template <class Setup>
void launch(Setup setup) {
  // Each input gets a game of its own, so values applied for one do not reach the next. setup runs
  // before the start because the link or the source setting must be in place when the controller
  // is created; the six steps then let the controller work.
  auto g = test::bare_game();
  setup(*g);
  g->start("room_start");
  g->engine().create<remote_config_control>(1, 1, 0);
  g->step(6);
}

// The value of enable_metrica is a text that itself holds a JSON array, hence the escaped quotes.
const std::string kGood = R"({"enable_metrica":"[\"session\",\"funnel\"]","inter_timeout":7,"show_new_menu":1})";

const fuzz::Add kept({
    .name = "remote_config_kept",
    .corpus = {R"({"map":{"enable_metrica":"[\"session\"]","inter_timeout":7},"sum":"x"})"},
    .read =
        [](const std::string& path) {
          launch([&](test::TestGame& g) {
            std::error_code ec;
            // The input stands in for the file of kept values by a link in this game's own data
            // folder.
            fs::create_symlink(path, g.data_dir() + "/" + plat::RemoteConfig::kKeptFile, ec);
          });
        },
    .iterations = 200,
});

const fuzz::Add fetched({
    .name = "remote_config_fetch",
    .corpus = {kGood, R"({"policy_change":"2","first_inter_timeout":30.5,"d":{"k":[1]}})"},
    .read =
        [](const std::string& path) {
          // The input's path becomes the configured source, so the file plays the part of the
          // fetched answer.
          launch([&](test::TestGame& g) { g.engine().global<plat::Settings>().set("remote_config", "source", path); });
        },
    .iterations = 200,
});

const fuzz::Add value({
    .name = "remote_config_value",
    .corpus = {R"(["session","funnel"])", R"(["Received_remote","Received_remote_first_launch"])", "[]"},
    .read =
        [](const std::string& path) {
          // The raw input becomes one text value and json_write does the quoting, so mutations
          // touch the inner text and not the object around it. The result is written beside the
          // input under a fixed name, replacing that of the run before.
          plat::Json body = plat::Json::object();
          body["enable_metrica"] = plat::file_read(path).value_or("");
          const std::string source = fs::path(path).parent_path().string() + "/remote_value.json";
          plat::file_write(source, plat::json_write(body));
          launch([&](test::TestGame& g) { g.engine().global<plat::Settings>().set("remote_config", "source", source); });
        },
    .iterations = 200,
});

}  // namespace
