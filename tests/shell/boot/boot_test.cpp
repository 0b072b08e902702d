/*
 * Boots the shell in a test game and checks which room it reaches, how many frames each step
 * takes, and what it leaves in globals and files. The Boot helper lays out files, pack folders and
 * logo art, registers the boot objects and only then enters room_start. Tests then step the engine
 * until a debug line appears or the start room is left, and compare. The debug lines serve as the
 * timeline, so their exact text matters here. Globals are reached through shell_globals(), so a
 * test that needs a special value sets it after building its Boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/files/json_file.h"
#include "platform/runtime/graphics.h"
#include "shell/services_globals.h"
#include "shell/boot/boot_register.h"
#include "shell/globals.h"
#include "shell/boot/room_goto_f.h"
#include "shell/boot/start.h"
#include "shell/boot/variable.h"
#include "tests/support/test_game.h"

namespace {

struct BootSetup {
  std::string device_language = "en";
  std::string platform_ini;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> packs;  // pack folders present
  int logo_frames = 0;             // > 0: logo art with that many frames
};

class Boot {
 public:
  explicit Boot(const BootSetup& s = {}) {
    test::TestGameOptions o;
    o.device_language = s.device_language;
    o.platform_ini = s.platform_ini;
    o.files = s.files;
    // With no first room named, the room is entered by the start call at the end, once art and
    // boot objects are in place.
    o.first_room.clear();
    game = std::make_unique<test::TestGame>(o);
    // The folders are empty: their presence alone is what makes a language count as having its
    // pack.
    for (const auto& p : s.packs) std::filesystem::create_directories(game->data_dir() + "/packs/" + p);
    if (s.logo_frames > 0) {
      // The cast to a reference throws if the graphics are of another kind, so a wrong setup fails
      // here and not later.
      dynamic_cast<plat::RecordingGraphics&>(game->engine().gfx()).add_image("spr_logo", s.logo_frames);
    }
    // Has to come before the lookup of room_language, whose placed instances are cleared next.
    register_boot(game->engine());
    // The boot alone: the language screen's controller would act in the room's first frame.
    if (plat::RoomDef* lang = game->engine().find_room("room_language")) lang->placed.clear();
    game->start("room_start");
  }

  // Steps until the debug line has been written; the frame it was written in, -1 if never.
  long frame_of(const std::string& line, int max = 3000) {
    // Each pass notes the frame number before stepping and gives it to the lines that are new
    // after the step; emplace keeps the first frame of a repeated line. The frame is right only
    // for lines written by this loop's own steps, so a caller that steps by hand should ask for a
    // line that is still to come.
    for (int i = 0; i <= max; ++i) {
      if (game->has_debug_line(line)) return first_frame_[line];
      long f = static_cast<long>(game->engine().frame_number());
      game->step();
      for (const auto& l : game->debug_lines()) first_frame_.emplace(l, f);
    }
    return -1;
  }
  // Steps until the boot has left the start room.
  std::string finish(int max = 3000) {
    // If the boot is still waiting after max frames, the name returned is "room_start", and the
    // caller's comparison fails.
    game->step_until([&] { return game->engine().room_name() != "room_start"; }, max);
    return game->engine().room_name();
  }
  int count(const std::string& line) const {
    // Counts whole lines that are equal, not prefixes.
    const auto& l = game->debug_lines();
    return static_cast<int>(std::count(l.begin(), l.end(), line));
  }
  std::string ini_text(const std::string& file, const std::string& key) const {
    return plat::IniFile(game->data_dir() + "/" + file).read_text("main", key, "<none>");
  }

  std::unique_ptr<test::TestGame> game;

 private:
  // Debug line to the frame it first appeared in; filled only by frame_of.
  std::map<std::string, long> first_frame_;
};

ShellGlobals& g() { return shell_globals(); }

// Without any saved file the language stays "xx", the code for none chosen, and voice and music
// start switched on.
TEST(BootDecision, FreshDataFolderOpensTheLanguageScreen) {
  Boot b;
  EXPECT_EQ(b.finish(), "room_language");
  EXPECT_EQ(g().current_mod, "xx");
  EXPECT_EQ(g().language_to_load, "xx");
  EXPECT_EQ(g().language_after_update, 0);
  EXPECT_EQ(g().voice, 1);
  EXPECT_EQ(g().music, 1);
  EXPECT_EQ(b.game->read_file("first_start.txt"), "kek");
  EXPECT_FALSE(b.game->file_exists("lang_new.ini")) << "nothing to store without a language";
  EXPECT_TRUE(b.game->has_debug_line("start: pack xx check = {\"r\":\"not_found\"}"));
}

// The outcome depends on the saved language, its pack, the device language and new_lang. English
// and Russian go to the menu without a pack. German without one goes to the language screen, with
// "de" in language_to_load so that it can be fetched. On a Romanian device the language screen
// comes up instead, unless new_lang is 0.
TEST(BootDecision, ChosenLanguageLeadsToTheMenuOrTheLanguageScreen) {
  const struct {
    const char* name;
    std::string lang_new;  // "lang_new.ini" text
    std::string device;
    std::vector<std::string> packs;
    std::string room, current_mod, language_to_load;
    double after_update;
    std::string stored_lang, stored_new_lang;  // in "lang_new.ini" afterwards
  } cases[] = {
      {"en on an en device", "[main]\nlang = en\n", "en", {}, "room_menu_old", "en", "xx", 0, "en", "<none>"},
      {"ru needs no pack", "[main]\nlang = ru\nnew_lang = 0\n", "de", {}, "room_menu_old", "ru", "xx", 0, "ru", "0"},
      {"en on a ro device, new_lang set", "[main]\nlang = en\n", "ro", {}, "room_language", "en", "xx", 0, "en", "<none>"},
      {"en on a ro device, new_lang 0", "[main]\nlang = en\nnew_lang = 0\n", "ro", {}, "room_menu_old", "en", "xx", 0, "en", "0"},
      {"de without its pack", "[main]\nlang = de\n", "de", {}, "room_language", "xx", "de", 1, "de", "0"},
      {"de without its pack on a ro device", "[main]\nlang = de\nnew_lang = 1\n", "ro", {}, "room_language", "xx", "xx", 0, "de", "1"},
      {"de with its pack", "[main]\nlang = de\n", "de", {"de"}, "room_menu_old", "de", "xx", 0, "de", "<none>"},
      {"a code that is no language", "[main]\nlang = ../../x\n", "en", {"../../x"}, "room_language", "xx", "xx", 0, "../../x", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BootSetup s;
    s.device_language = c.device;
    s.files = {{"lang_new.ini", c.lang_new}};
    // The last case lists its odd code as a pack too, so a missing pack can't be what sends it to
    // the language screen.
    s.packs = c.packs;
    Boot b(s);
    EXPECT_EQ(b.finish(), c.room);
    EXPECT_EQ(g().current_mod, c.current_mod);
    EXPECT_EQ(g().language_to_load, c.language_to_load);
    EXPECT_EQ(g().language_after_update, c.after_update);
    EXPECT_EQ(b.ini_text("lang_new.ini", "lang"), c.stored_lang);
    EXPECT_EQ(b.ini_text("lang_new.ini", "new_lang"), c.stored_new_lang);
  }
}

// A valid code in lang.ini replaces the stored one, so "ru" wins over "en". An unknown code or a
// missing key changes nothing, yet the old file is deleted in all three cases.
TEST(BootDecision, LegacyLanguageFileIsTakenOverAndDeleted) {
  const struct {
    const char* legacy;
    std::string room, current_mod, stored;
  } cases[] = {
      {"[main]\nlang = ru\n", "room_menu_old", "ru", "ru"},
      {"[main]\nlang = zz\n", "room_menu_old", "en", "en"},  // not a language: ignored
      {"[other]\nx = 1\n", "room_menu_old", "en", "en"},     // no key: the language stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.legacy);
    BootSetup s;
    s.files = {{"lang_new.ini", "[main]\nlang = en\n"}, {"lang.ini", c.legacy}};
    Boot b(s);
    EXPECT_EQ(b.finish(), c.room);
    EXPECT_EQ(g().current_mod, c.current_mod);
    EXPECT_FALSE(b.game->file_exists("lang.ini"));
    EXPECT_EQ(b.ini_text("lang_new.ini", "lang"), c.stored);
  }
}

// The file's presence marks a later launch; its content doesn't matter, and "older" must survive
// unchanged.
TEST(BootMarker, FirstStartFileIsWrittenOnTheFirstLaunchOnly) {
  BootSetup later;
  later.files = {{"first_start.txt", "older"}};
  Boot b(later);
  b.finish();
  EXPECT_EQ(b.game->read_file("first_start.txt"), "older");
  // The start object may be gone once the boot has left its room, so the pointer is tested before
  // the flag is read.
  EXPECT_FALSE(b.game->find<start>() && b.game->find<start>()->start_optimize);

  Boot first;
  // Stops while the start object still exists, so that its flag can be read.
  ASSERT_GE(first.frame_of("start: check_copy finall"), 0);
  EXPECT_TRUE(first.game->find<start>()->start_optimize);
  EXPECT_EQ(first.game->read_file("first_start.txt"), "kek");
}

// Frames between the boot's steps, by launch and remote configuration.
TEST(BootWaits, FirstLaunchWaitsLongerThanLaterOnes) {
  const struct {
    const char* name;
    bool later_launch;
    int remote_at;  // -1 never, -2 from the start; else frames after "start: create objects end"
    // The first figure runs from "create objects" to "create objects end", the second from there
    // to "goto next finall".
    long objects_to_arm, arm_to_leave;
    const char* timeout_line;
  } cases[] = {
      {"first launch without configuration", false, -1, 180, 180, "start: goto next time out = 180"},
      {"first launch, configuration before the last wait", false, -2, 180, 1, "start: goto next time out = 10"},
      {"first launch, configuration during the last wait", false, 30, 180, 32, "start: goto next time out = 180"},
      {"later launch", true, -1, 10, 10, "start: goto next time out = 10"},
      {"later launch with configuration", true, -2, 10, 1, "start: goto next time out = 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BootSetup s;
    if (c.later_launch) s.files = {{"first_start.txt", "kek"}};
    Boot b(s);
    // Set after the game has started but before the boot's last wait is armed, which shortens the
    // wait to one frame.
    if (c.remote_at == -2) g().remote_init = true;
    const long made = b.frame_of("start: create objects");
    const long armed = b.frame_of("start: create objects end");
    ASSERT_GE(armed, 0);
    EXPECT_TRUE(b.game->has_debug_line(c.timeout_line));
    if (c.remote_at >= 0) {
      // The arming frame A has already run, so 30 steps take the game through A + 30. The flag is
      // first visible in A + 31 and the boot leaves in A + 32, hence 32 in the table.
      b.game->step(c.remote_at);
      g().remote_init = true;
    }
    const long left = b.frame_of("start: goto next finall");
    EXPECT_EQ(armed - made, c.objects_to_arm);
    EXPECT_EQ(left - armed, c.arm_to_leave);
    // The line is written one frame before the new room can be seen, so one more step is needed.
    b.game->step();
    EXPECT_EQ(b.game->engine().room_name(), "room_language");
  }
}

// Two things must be over before the controllers are made: the logo and the copying of assets.
// Frames count from 0, so a logo of 100 frames ends in frame 99. With a copy delay of 3 s the
// answer comes in frame 180 and the assets are ready in 239, long after a logo of 30 frames.
TEST(BootLogo, ControllersComeAtTheLaterOfLogoEndAndAssetsReady) {
  const struct {
    const char* name;
    std::string ini;
    int logo_frames;
    // Says whether "start: anim final" is expected; that line is written when the logo is the one
    // that held things up.
    bool anim_final;  // the logo ended last
    long objects_at;
  } cases[] = {
      // An answer in frame F makes the assets ready in frame F + 59 (its first timer phase is F's).
      {"stand-in logo ends last", "", 0, true, start::kStandInLogoFrames - 1},
      {"logo art ends last", "", 100, true, 99},
      {"logo ends first", "[assets]\ncopy_delay_s = 3\n", 30, false, 180 + 59},
      {"answer never comes", "[assets]\ncopy_delay_s = -1\n", 30, false, start::kCopyTimeoutFrames - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BootSetup s;
    s.platform_ini = c.ini;
    s.logo_frames = c.logo_frames;
    Boot b(s);
    EXPECT_EQ(b.frame_of("start: create objects"), c.objects_at);
    EXPECT_EQ(b.game->has_debug_line("start: anim final"), c.anim_final);
    start* st = b.game->find<start>();
    ASSERT_TRUE(st);
    // The logo must stand still on its last picture, whose index is the frame count less one,
    // instead of looping while the boot waits.
    EXPECT_EQ(st->image_speed, 0);
    EXPECT_EQ(st->image_index, (c.logo_frames ? c.logo_frames : start::kStandInLogoFrames) - 1);
    EXPECT_EQ(b.finish(), "room_language");
  }
}

// Extra answers are sent after 70 and after 170 steps, one of them without a map. Each step of the
// boot must still run once, or the controllers would be made twice.
TEST(BootLogo, SecondCopyAnswerChangesNothing) {
  Boot b;
  b.game->step(70);
  b.game->async("asset_copy", {{"id", std::string("assets_copy")}});
  b.game->async_without_map("asset_copy");
  b.game->step(100);
  b.game->async("asset_copy", {{"id", std::string("assets_copy")}});
  b.finish();
  EXPECT_EQ(b.count("start: check_copy finall"), 1);
  EXPECT_EQ(b.count("start: create objects"), 1);
  EXPECT_EQ(b.count("start: goto next finall"), 1);
}

TEST(BootControllers, EachExistsOnceInOrderAtItsDepth) {
  Boot b;
  b.finish();
  // Passing through two more rooms would show a controller that is made again on room entry or
  // lost on leaving.
  room_goto_f("room_menu_old");
  b.game->step(2);
  room_goto_f("room_g5");
  b.game->step(2);
  const std::vector<std::pair<std::string, double>> expected = {
      {"age_input_controller", 0}, {"analytics", 100},   {"mtPool", 100},
      {"variable", 100},           {"power_save", 100},  {"controller_hand_help", 100},
      {"snd_controller", 100},     {"downloader", 100},  {"remote_config_control", 0},
      {"bg", 1000},                {"Mediation", 100},   {"SPromo", 100},
      {"button_back", -2000},
  };
  // The colouring book's own pieces (its picture, its gallery button) go with the room.
  std::vector<std::pair<std::string, double>> seen;
  // Only persistent instances are collected, since the others belong to the current room.
  // Comparing the vectors checks order, depth and number at once.
  b.game->engine().with<plat::Instance>([&](plat::Instance& i) {
    if (i.persistent) seen.emplace_back(i.object_name(), i.depth);
  });
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(b.game->find<variable>()->mt_global);
}

TEST(BootGlobals, VariableSetsStartValuesAndReadsTheSaves) {
  BootSetup s;
  s.files = {{"save.ini", "[birds_attack]\ncolor_progress = 7\n"}};
  Boot b(s);
  // Both globals are set to wrong values first, so the checks prove that the boot resets them and
  // that they didn't merely start out right.
  g().lvl = 5;
  g().g14_first_enter = false;
  b.frame_of("start: create objects");
  // The save's color_progress of 7 must outlive the reset, so it has to be read after the start
  // values are set.
  EXPECT_EQ(g().lvl, 0);
  EXPECT_TRUE(g().g14_first_enter);
  EXPECT_EQ(g().g14_cur_progress, 7);
  EXPECT_EQ(g().hello_sound, -1);
  EXPECT_EQ(g().room_next_, "");
  EXPECT_FALSE(g().g14_json_mode);
}

// A file counts as good only if it parses and its sum fits its map. The second case is readable
// JSON with a wrong sum, and its skin 3 is dropped like garbage.
TEST(BootOutfit, OutfitFileIsMadeWhenMissingOrDamaged) {
  plat::Json three = plat::Json::object();
  three["skin"] = 3;
  const struct {
    const char* name;
    std::string file;  // "" none; "<three>" a good file with skin 3; else raw text
    // Compared as dumped JSON, so the text "default" carries its quotes and the number 3 has none.
    std::string skin;  // in memory afterwards
    bool rewritten;    // the file now holds {"skin":"default"}
  } cases[] = {
      {"missing", "", "\"default\"", true},
      {"damaged", "{\"map\":{\"skin\":3},\"sum\":\"0000000000000000\"}", "\"default\"", true},
      {"garbage", "\x01\x02", "\"default\"", true},
      {"good", "<three>", "3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file can be written after the boot has started, because it is read only when the
    // controllers are created.
    Boot b;
    const std::string path = b.game->data_dir() + "/outfit_skin.dat";
    if (c.file == "<three>") {
      plat::protected_map_save(path, three);
    } else if (!c.file.empty()) {
      b.game->write_file("outfit_skin.dat", c.file);
    }
    b.frame_of("start: create objects");
    EXPECT_EQ(g().pombly_skin_map["skin"].dump(), c.skin);
    // Loading it again from disk shows that the rewritten file passes its own check.
    auto saved = plat::protected_map_load(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["skin"].dump(), c.rewritten ? "\"default\"" : "3");
  }
}

// The whole numbers 0 to 5 are accepted, and so is "2" as text, which keeps its type. 6, -1, 2.5,
// an unknown word and null all read as "default".
TEST(BootOutfit, SkinOutsideTheSixOutfitsReadsAsDefault) {
  const struct {
    plat::Json skin;
    std::string read;
  } cases[] = {{"default", "\"default\""}, {0, "0"}, {5, "5"}, {"2", "\"2\""}, {6, "\"default\""},
               {-1, "\"default\""},        {2.5, "\"default\""}, {"blue", "\"default\""}, {nullptr, "\"default\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin.dump());
    Boot b;
    plat::Json m = plat::Json::object();
    m["skin"] = c.skin;
    // Saved with a valid sum, so it is the value of the skin that is judged here and not the file.
    plat::protected_map_save(b.game->data_dir() + "/outfit_skin.dat", m);
    b.frame_of("start: create objects");
    EXPECT_EQ(g().pombly_skin_map["skin"].dump(), c.read);
  }
}

// A refused target, whether the start room or an unknown one, leaves both the room and room_next_
// alone. An accepted one is recorded in room_next_ at once, while the room itself changes with the
// next step.
TEST(RoomGotoF, RefusesTheStartRoomAndRecordsTheTarget) {
  Boot b;
  b.finish();
  g().room_next_ = "room_language";
  room_goto_f("room_start");
  room_goto_f("room_nowhere");
  b.game->step();
  EXPECT_EQ(b.game->engine().room_name(), "room_language");
  EXPECT_EQ(g().room_next_, "room_language");
  room_goto_f("room_g3");
  EXPECT_EQ(g().room_next_, "room_g3");
  b.game->step();
  EXPECT_EQ(b.game->engine().room_name(), "room_g3");
}

// A colouring visit covers room_g5 and the gallery. It ends on the way to the menu, and only there
// does the round count fall from 4 to 0.
TEST(VariableRooms, MenuClearsTheRoundCountAndLeavingTheColouringBookEndsTheVisit) {
  Boot b;
  b.finish();
  g().inter_game_ctn = 4;
  room_goto_f("room_g5");
  b.game->step();
  EXPECT_EQ(g().inter_game_ctn, 4);
  room_goto_f("room_galery");
  b.game->step();
  EXPECT_EQ(b.count("===========End paint_enter_count alarm"), 0) << "the gallery stays within the visit";
  room_goto_f("room_g5");
  b.game->step();
  b.game->engine().room_restart();
  b.game->step();
  EXPECT_EQ(b.count("===========End paint_enter_count alarm"), 0) << "so does a restart";
  room_goto_f("room_menu_old");
  b.game->step();
  EXPECT_EQ(b.count("===========End paint_enter_count alarm"), 1);
  EXPECT_EQ(g().inter_game_ctn, 0);
}

TEST(VariableRooms, ColouringVisitCountsOnceTwentySecondsHavePassed) {
  const struct {
    // In frames at 60 a second: 1140 for 19 s, just short of the limit, and 1200 for exactly 20 s.
    int stay;
    double visits;
  } cases[] = {{19 * 60, 0}, {20 * 60, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stay);
    Boot b;
    b.finish();
    room_goto_f("room_menu_old");
    b.game->step();
    services_globals().room_pre = "room_menu_old";  // kept by Mediation
    room_goto_f("room_g5");
    b.game->step();
    EXPECT_TRUE(b.game->has_debug_line("===========Start paint_enter_count alarm"));
    b.game->step(c.stay);
    room_goto_f("room_menu_old");
    b.game->step();
    EXPECT_EQ(g().paint_enter_count, c.visits);
    EXPECT_EQ(b.game->has_debug_line("===========global.paint_enter_count = 1"), c.visits == 1);
    // The visit's end is reported for a short stay as well; only the count depends on its length.
    EXPECT_EQ(b.count("===========End paint_enter_count alarm"), 1);
  }
}

}  // namespace

namespace {

// Each data file that is there but damaged says so, once, naming itself and what
// stands in its place; the boot goes on.
TEST(BootDamage, EachDamagedFileSaysWhatWasUsedInstead) {
  // The brackets are balanced, so depth is the only fault: 100000 levels against the limit of 64.
  const std::string deep = R"({"map":{"k":)" + std::string(100000, '[') + std::string(100000, ']') + R"(},"sum":"0"})";
  const struct {
    const char* file;
    std::string content;
    // Compared as a prefix. The cut-off file's entry stops at the bracket, so the parser's own
    // wording of the reason is left open.
    const char* line;
  } cases[] = {
      {"ver", deep, "analytics: ver is damaged (nested deeper than 64 levels); written anew with 6.1.0"},
      {"ver", R"({"map":{"ver":"1.0"},"sum":"0"})", "analytics: ver fails its check; written anew with 6.1.0"},
      {"session_timer", deep, "analytics: session_timer is damaged (nested deeper than 64 levels); a new activity map"},
      {"session_timer", "cut off {\"map", "analytics: session_timer is damaged ("},
      {"discovered_rooms.map", deep, "load_struct: discovered_rooms.map is damaged (nested deeper than 64 levels); read as missing"},
      {"outfit_skin.dat", deep, "outfit: outfit_skin.dat is damaged (nested deeper than 64 levels); the default skin"},
      {"remote_config_kept.json", deep, "remote_config: kept values dropped: is damaged (nested deeper than 64 levels)"},
  };
  for (const auto& c : cases) {
    BootSetup s;
    s.files = {{c.file, c.content}};
    Boot b(s);
    b.finish();
    int lines = 0;
    // Adds 1 for each line that begins with the expected text; two would mean the same damage was
    // reported twice.
    for (const std::string& l : b.game->debug_lines()) lines += l.rfind(c.line, 0) == 0;
    EXPECT_EQ(lines, 1) << c.file << ": " << c.line;
  }
}

}  // namespace
