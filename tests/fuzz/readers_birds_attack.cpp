// The birds-attack game's readers: the level file of level-file mode and its
// saved progress; the level editor's saves, which read the level file and the
// table's source before writing them.
#include "action_games/birds_attack/g14_dev.h"
#include "action_games/birds_attack/level_builder.h"
#include "tests/fuzz/fuzz.h"

namespace {

// The first seed holds level 0 with blocks, a bird and balls; the second has a level 3 without
// earth or blocks and a level 7 that is null.
const fuzz::Add level_file({
    .name = "birds_attack_level_file",
    .corpus = {R"({"0":{"earth":{"x":833,"y":468},"blocks":{"b_oHBlock":[{"x":884,"y":403.84,"color":6,)"
               R"("rotation":-90.07}]},"birds":[{"x":944.74,"y":428.12,"color":"spr_flask_0"}],"balls":[0,6,8]}})"
               "\n",
               R"({"3":{"balls":[1,2]},"7":null})"},
    .read =
        [](const std::string& path) {
          std::string error;
          // Levels 0, 3 and 7 appear in the seeds and 49 in neither, so the lookup of an absent
          // level runs too.
          for (int level : {0, 3, 7, 49}) (void)g14_level_from_file(path, level, &error);
        },
});

const fuzz::Add save({
    .name = "birds_attack_save",
    .corpus = {"[birds_attack]\nmode = 0\ncur_level = 12\ncolor_progress = 2\n",
               "[birds_attack]\nmode = 1\nrandom_list = [4,9,0,1]\n"},
    .read = [](const std::string& path) { g14_read_save(path); },
});

// Both editor targets save this record as level 3. It stands above them because globals in one
// file are built from top to bottom.
const plat::Json kRecord = {{"earth", {{"x", 700}, {"y", 450}}}, {"balls", {0, 1, 2}}};

// The first seed has levels 0 and 12 but no 3; the second breaks off inside an array.
const fuzz::Add editor_level_file({
    .name = "birds_attack_editor_level_file",
    .corpus = {R"({"0":{"balls":[0,6,8]},"12":{"earth":{"x":1,"y":2}}})", "{\"1\": [oops"},
    .read = [](const std::string& path) { (void)g14_save_to_level_file(path, 3, kRecord); },
});

// The first seed already has an entry for level 3, and the second opens the function without
// closing it.
const fuzz::Add editor_source({
    .name = "birds_attack_editor_source",
    .corpus = {"void wingtoss_levels() {\n  v[\"birds_attack_3\"] = std::string(R\"({})\");\n}\n",
               "void wingtoss_levels() {\n"},
    .read = [](const std::string& path) { (void)g14_save_to_source(path, 3, kRecord); },
});

}  // namespace
