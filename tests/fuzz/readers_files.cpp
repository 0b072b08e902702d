// The files layer's readers: JSON texts, protected maps, ini files, platform
// settings, and a struct kept as JSON text inside a protected map.
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/files/json_file.h"
#include "platform/runtime/settings.h"
#include "services/analytics/save_struct.h"
#include "tests/fuzz/fuzz.h"

namespace {

std::string protected_map(const plat::Json& map) {
  const std::string path = plat::data_path("fuzz_seed.map");
  plat::protected_map_save(path, map);
  return plat::file_read(path).value_or("");
}

const fuzz::Add json({
    .name = "json",
    .corpus = {R"({"a":[1,2.5,-3e2,"x\u00e9",true,false,null],"b":{"c":{}}})", R"([["session","funnel"]])",
               fuzz::asset("sounds.json"), fuzz::asset("skeletons/spr_transition.json")},
    .read =
        [](const std::string& path) {
          // A value that was read writes back and reads again the same.
          if (auto j = plat::json_read_file(path)) {
            auto again = plat::json_parse(plat::json_write(*j));
            if (!again || *again != *j) std::abort();
          }
        },
});

const fuzz::Add protected_maps({
    .name = "protected_map",
    .corpus = {R"({"map":{"ver":"6.1.0"},"sum":"5cd2a5d2f8a3a0b4"})",
               R"({"map":{"time":3,"visited_rooms":["room_g1","room_g2"]},"sum":"0"})",
               R"({"map":{"me":"{\"rooms\":{\"g1\":1},\"file_name\":\"discovered_rooms.map\"}"},"sum":"x"})"},
    .read = [](const std::string& path) { (void)plat::protected_map_load(path); },
});

const fuzz::Add ini({
    .name = "ini",
    .corpus = {"[variable]\nsession_counter = 3\nfirst_radio_session = 0\nr1 = 1\n",
               "[main]\nlang = ru\nnew_lang = 0\n\n[sound]\nmusic=1\nsound=0.5\n", "; comment\n[a]\nk=v\nk=w\n"},
    .read =
        [](const std::string& path) {
          plat::IniFile f(path);
          (void)f.read_number("variable", "session_counter", 0);
          (void)f.read_text("main", "lang", "");
        },
});

// The same ini files read and written back, as the game's counters do.
const fuzz::Add ini_write({
    .name = "ini_write",
    .corpus = {"[variable]\nsession_counter = 3\n", "[a]\nk = v\n[b]\nk = 1e3\n"},
    .read =
        [](const std::string& path) {
          const std::string copy = plat::data_path("fuzz.ini");
          plat::file_write(copy, plat::file_read(path).value_or(""));
          plat::IniFile f(copy);
          f.write_number("variable", "session_counter", f.read_number("variable", "session_counter", 0) + 1);
          if (!f.close()) std::abort();
          plat::IniFile back(copy);
          (void)back.read_number("variable", "session_counter", 0);
        },
    .iterations = 300,  // each one writes twice, durably
});

const fuzz::Add settings({
    .name = "settings",
    .corpus = {"[ads]\nanswer = both\nload_delay_s = 0\n[remote_config]\nsource = remote.json\n",
               "[links]\nprivacy_a = https://a.example/p\n"},
    .read =
        [](const std::string& path) {
          plat::Settings s;
          if (auto text = plat::file_read(path)) s.load_text(*text);
          (void)s.number("ads", "load_delay_s", 0);
        },
});

// A struct kept as JSON text inside a good protected map: only the text is damaged.
const fuzz::Add struct_in_map({
    .name = "struct_in_map",
    .corpus = {R"({"rooms":{"room_g1":1,"room_g2":1},"file_name":"discovered_rooms.map"})", R"({"rooms":{}})"},
    .read =
        [](const std::string& path) {
          plat::Json map = plat::Json::object();
          map["me"] = plat::file_read(path).value_or("");
          protected_map(map);
          (void)load_struct("fuzz_seed.map");
        },
    .iterations = 1000,
});

}  // namespace
