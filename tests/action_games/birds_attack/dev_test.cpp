// The level editor's room: the lobby, the editor's gestures and keys, and saving into
// the level file and into the table's source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "action_games/birds_attack/g14_dev.h"
#include "action_games/birds_attack/level_builder.h"
#include "platform/files/files.h"
#include "platform/physics/physics.h"
#include "platform/runtime/input.h"
#include "shell/game_over/button_back.h"
#include "shell/touch/mtPool.h"
#include "tests/action_games/birds_attack/play_fixture.h"

namespace {

namespace fs = std::filesystem;

// Owns the running game through `p`; `e` is borrowed from it and is valid only as long as `p`
// lives. The helpers step the game themselves, so a test sees their effect at once.
struct Dev {
  std::unique_ptr<g14play::Play> p;
  plat::Engine* e = nullptr;
  Dev() {
    // Booted as for the game, then straight into the editor's room.
    p = std::make_unique<g14play::Play>(1);
    e = p->e;
    // The pieces' images, so that the pointer finds them.
    auto& gfx = static_cast<plat::RecordingGraphics&>(e->gfx());
    const struct {
      const char* name;
      int w, h;
    } images[] = {{"sprBlock", 64, 64},         {"sprHBlock", 128, 14},     {"sprDoubleHBlock", 192, 14},
                  {"sprPlatform", 160, 24},     {"sprRectangle", 48, 96},   {"sprTBlock", 96, 64},
                  {"sprRectTriangle", 64, 64},  {"sprHalfPyramid", 128, 64}, {"sprTrapezoid", 128, 48},
                  {"sprParallelogram", 80, 32}, {"sprLBlock", 64, 96}};
    // The origin is in the middle, so a press at a block's x, y lands on the block. The earth's
    // origin is its top left corner instead.
    for (const auto& i : images) gfx.add_image(i.name, i.w, i.h, 2, i.w / 2, i.h / 2);
    gfx.add_image("spr_earth", 2300, 300, 1, 0, 0);
    e->room_goto("room_g14_dev");
    p->step();
  }
  // True when an instance of T is suspended (inactive instances are found by no query).
  template <class T>
  bool suspended() const {
    for (plat::Instance* i : e->inactive())
      if (i->is<T>()) return true;
    return false;
  }
  // Compares whole lines, so the message must be given in full.
  bool logged(const std::string& line) const {
    const auto& l = p->game->debug_lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  g14_lobby* lobby() { return e->first<g14_lobby>(); }
  g14_dev_controller* dev() { return e->first<g14_dev_controller>(); }
  // A press and release of the mouse at a room point.
  void click(double x, double y) {
    // A step follows the press and another the release, so that the game sees them in separate
    // frames.
    p->game->press_room(0, x, y);
    p->step();
    p->game->release_room(0, x, y);
    p->step();
  }
  // A `held` of 0 means no modifier. Otherwise the modifier goes down before the key and comes up
  // after it, so it covers the whole key press.
  void key(int k, int held = 0) {
    if (held) e->input().key_down(held);
    e->input().key_down(k);
    p->step();
    e->input().key_up(k);
    if (held) e->input().key_up(held);
    p->step();
  }
  // Cells run ten to a row, so level 23 is column 3, row 2, and the click goes to the cell's
  // middle. The second click, 75 above the bottom, opens the editor. ASSERT_TRUE needs a void
  // function and ends only this helper, not the test that called it.
  void open_editor(int level) {
    const plat::View& v = e->view();
    const double cell = lobby()->cell;
    click(v.x + (level % 10) * cell + cell / 2, v.y + (level / 10) * cell + cell / 2);
    click(v.x + v.w - 50, v.y + v.h - 75);
    ASSERT_TRUE(dev());
  }
};

TEST(BirdsAttackDev, TheLobbysCellsPlayAndBack) {
  Dev d;
  ASSERT_TRUE(d.lobby());
  EXPECT_EQ(g14_globals().cur_level, 0);
  EXPECT_TRUE(d.suspended<mtPool>()) << "everything else is suspended";
  EXPECT_TRUE(d.suspended<gun>());
  const plat::View& v = d.e->view();
  const double c = d.lobby()->cell;
  // Positions are in cells. A point on a shared edge belongs to the cell on the left or above: x =
  // 3 with y = 2.5 gives 22, and x = 3 with y = 2 gives 12. The outer corners stay in range, as 0
  // and 49.
  struct Case {
    double x, y;
    int level;
  } cases[] = {{c * 3.5, c * 2.5, 23}, {c * 3, c * 2.5, 22}, {c * 3, c * 2, 12}, {0, 0, 0}, {c * 10, c * 5, 49}};
  for (const Case& k : cases) {
    d.click(v.x + k.x, v.y + k.y);
    EXPECT_EQ(g14_globals().cur_level, k.level) << k.x << "," << k.y;
  }
  d.click(v.x + c * 7.5, v.y + c * 1.5);  // 17
  // The save names level 3, so a game that read it on entry would not show 17.
  d.p->game->write_file("save.ini", "[birds_attack]\nmode = 0\ncur_level = 3\n");
  // This button lies 20 above the bottom edge and starts the game; the one at 75 opens the editor.
  d.click(v.x + v.w - 50, v.y + v.h - 20);
  d.p->step(2);
  EXPECT_EQ(d.e->room_name(), "room_g14");
  EXPECT_EQ(g14_globals().cur_level, 17) << "played without reading save.ini";
  EXPECT_FALSE(shell_globals().g14_devmode);
}

TEST(BirdsAttackDev, TheBackKeyReachesTheMenuWithEverythingRunning) {
  Dev d;
  d.e->input().key_down(plat::kKeyBack);
  d.p->step();
  d.e->input().key_up(plat::kKeyBack);
  // The room change may take several steps, so up to 120 are allowed for it.
  d.p->game->step_until([&] { return d.e->room_name() != "room_g14_dev"; }, 120);
  EXPECT_EQ(d.e->room_name(), "room_menu_old");
  EXPECT_FALSE(d.suspended<mtPool>());
  // suspended() is also false for a pool that no longer exists, so its presence is checked
  // separately.
  EXPECT_TRUE(d.e->first<mtPool>());
}

TEST(BirdsAttackDev, DevOpensThePausedLevelAsBuilt) {
  Dev d;
  d.open_editor(1);
  g14_dev_controller* dev = d.dev();
  ASSERT_TRUE(plat::physics());
  EXPECT_TRUE(plat::physics()->paused());
  EXPECT_FALSE(d.lobby());
  EXPECT_FALSE(d.e->first<gun>()->mt_enable);
  EXPECT_EQ(dev->balls, g14_globals().balls);
  // Woken with the rest, the game's back button is placed for this room, where it has no place.
  const button_back* back = d.e->first<button_back>();
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->visible);
  // The image angle and the body's rotation have opposite signs, and an editor that changes one
  // must set the other to its negative.
  d.e->with<parentBlock>([](parentBlock& b) { EXPECT_NEAR(b.image_angle, -plat::body_rotation(b), 1e-9); });
  // The heights are collected in the order `with` visits the blocks and compared exactly, so even
  // a tiny fall in 30 steps would show.
  const std::vector<double> before = [&] {
    std::vector<double> ys;
    d.e->with<parentBlock>([&](parentBlock& b) { ys.push_back(b.y); });
    return ys;
  }();
  d.p->step(30);
  std::vector<double> after;
  d.e->with<parentBlock>([&](parentBlock& b) { after.push_back(b.y); });
  EXPECT_EQ(before, after) << "nothing falls while paused";
}

// The parts build on each other: `b` and `other` are picked once and keep their changes, so the
// order of the blocks matters.
TEST(BirdsAttackDev, Gestures) {
  Dev d;
  d.open_editor(1);
  g14_dev_controller* dev = d.dev();
  parentBlock* b = d.e->first<parentBlock>();
  ASSERT_TRUE(b);
  const int blocks = d.e->count<parentBlock>();

  // Shift + press on a piece drags it and places a new one.
  d.e->input().key_down(plat::kKeyLeftShift);
  d.p->game->press_room(0, b->x, b->y);
  d.p->step();
  EXPECT_EQ(dev->move_inst, b->id());
  // The pressed piece is the one that moves, while the count grows by one for the new piece.
  EXPECT_EQ(d.e->count<parentBlock>(), blocks + 1);
  d.p->game->move_room(0, b->x + 40, b->y - 200);
  // Worked out before the step, since the step moves `b` and its position would then give another
  // target.
  const double tx = b->x + 40, ty = b->y - 200;
  d.p->step();
  EXPECT_NEAR(b->x, tx, 1e-6);
  EXPECT_NEAR(plat::body_y(*b), ty, 1e-6);
  d.p->game->release_room(0, tx, ty);
  d.e->input().key_up(plat::kKeyLeftShift);
  d.p->step();
  EXPECT_EQ(dev->move_inst, plat::kNoInstance);

  // The wheel turns sel by 5 degrees; S zeroes the rotations.
  dev->sel = b->id();
  const double angle = b->image_angle;
  d.e->input().wheel = 1;
  d.p->step();
  EXPECT_NEAR(b->image_angle, angle + 5, 1e-9);
  d.key('s');
  EXPECT_EQ(b->image_angle, 0);
  EXPECT_EQ(plat::body_rotation(*b), 0);

  // A standing selection: a click on another piece neither selects nor drags; D clears.
  dev->selected_list = {b->id()};
  dev->sel = plat::kNoInstance;
  parentBlock* other = nullptr;
  d.e->with<parentBlock>([&](parentBlock& o) {
    if (&o != b && !other) other = &o;
  });
  ASSERT_TRUE(other);
  const double ox = other->x;
  d.p->game->press_room(0, other->x, other->y);
  d.p->step();
  d.p->game->move_room(0, other->x + 50, other->y);
  d.p->step();
  EXPECT_EQ(dev->sel, plat::kNoInstance);
  EXPECT_NEAR(other->x, ox, 1e-6);
  d.p->game->release_room(0, other->x + 50, other->y);
  d.p->step();
  d.key('d');
  EXPECT_TRUE(dev->selected_list.empty());

  // Numpad + stops at three balls, numpad - removes the last.
  dev->balls = {4};
  dev->selected_color = 6;
  for (int k = 0; k < 4; ++k) d.key(plat::kKeyPadPlus);
  EXPECT_EQ(dev->balls, (std::vector<double>{4, 6, 6}));
  d.key(plat::kKeyPadMinus);
  EXPECT_EQ(dev->balls, (std::vector<double>{4, 6}));

  // A second plateau removes the first and builds its five floors.
  dev->selected_block = g14_dev_controller::kPlateau;
  d.e->input().key_down(plat::kKeyLeftShift);
  d.p->game->press_room(0, 1500, 420);
  d.p->step();
  d.p->game->release_room(0, 1500, 420);
  d.e->input().key_up(plat::kKeyLeftShift);
  // Two steps let the old plateau go and the new floors be made before they are counted.
  d.p->step(2);
  ASSERT_EQ(d.e->count<earth>(), 1);
  EXPECT_NEAR(d.e->first<earth>()->x, 1500, 0.5);
  EXPECT_EQ(d.e->count<g14_floor>(), 5);

  // The right button deletes what is under the pointer, never the cannon or a floor.
  const gun* g = d.e->first<gun>();
  d.p->game->move_room(0, other->x, other->y);
  // The id is kept because `other` must not be used once the instance has been deleted.
  const plat::InstId other_id = other->id();
  d.e->input().right_held = true;
  d.p->step();
  EXPECT_FALSE(d.e->exists(other_id));
  // With the button still held, the pointer passes over the cannon and then a floor, one step
  // each, so both are offered for deletion.
  d.p->game->move_room(0, g->x - 30, g->y - 60);
  d.p->step();
  d.p->game->move_room(0, 100, 295);
  d.p->step();
  d.e->input().right_held = false;
  EXPECT_TRUE(d.e->exists<gun>());
  EXPECT_EQ(d.e->count<g14_floor>(), 5);
}

TEST(BirdsAttackDev, SpaceRunsThePhysicsAndATargetOnAFloorStays) {
  Dev d;
  d.open_editor(1);
  flask* t = d.e->first<flask>();
  ASSERT_TRUE(t);
  // Placed through the body, since the physics about to run goes by it. Being 60 above the earth's
  // y, the target has room to come down within the 120 steps.
  plat::set_body_position(*t, 1200, d.e->first<earth>()->y - 60);
  d.key(' ');
  EXPECT_FALSE(plat::physics()->paused());
  d.p->step(120);
  EXPECT_TRUE(d.e->exists<flask>());
}

TEST(BirdsAttackDev, TheHelpOverlaySuspendsEverythingElse) {
  Dev d;
  d.open_editor(1);
  d.key(plat::kKeyF1);
  EXPECT_TRUE(d.dev()->help);
  EXPECT_TRUE(d.suspended<gun>());
  EXPECT_TRUE(d.suspended<mtPool>());
  // The controller must stay awake, or the second F1 would reach nobody and the overlay could not
  // be closed.
  EXPECT_FALSE(d.suspended<g14_dev_controller>());
  d.key(plat::kKeyF1);
  EXPECT_FALSE(d.dev()->help);
  EXPECT_FALSE(d.suspended<gun>());
}

TEST(BirdsAttackDev, SavingIntoTheLevelFile) {
  Dev d;
  // Sends F's save to the level file; it is set before the editor opens.
  shell_globals().g14_json_mode = true;
  d.open_editor(3);
  g14_dev_controller* dev = d.dev();
  const std::string path = plat::data_path("wingtoss.json");
  // With no file there, the first save has to create it, as a single line holding the whole table.
  fs::remove(path);
  dev->balls = {2, 5};
  d.key('f');
  EXPECT_TRUE(d.logged("message box: Saved!"));
  auto first = plat::text_read_lines(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 1u);
  // Another level kept beside it.
  g14_globals().cur_level = 4;
  // Without a plateau the saved record must have no "earth" key, while level 3's record in the
  // same file keeps its own.
  d.e->destroy_all<earth>();
  d.key('f');
  auto all = plat::json_parse(*plat::text_read_first_line(path));
  ASSERT_TRUE(all);
  EXPECT_TRUE(all->contains("3"));
  ASSERT_TRUE(all->contains("4"));
  EXPECT_FALSE((*all)["4"].contains("earth"));
  EXPECT_TRUE((*all)["3"].contains("earth"));
  // Fewer than three balls load as the default ones.
  std::string why;
  plat::Json rec = g14_level_from_file(path, 3, &why);
  // The reader returns the record as it was saved, with two balls; the defaults come in only when
  // the level is built.
  EXPECT_EQ(rec["balls"].size(), 2u);

  // A file that cannot be parsed is left as it is.
  const std::string broken = "{\"1\": [oops";
  // Parsing the same text here yields the parser's own reason, which the message box must repeat
  // word for word.
  std::string why2;
  (void)plat::json_parse(broken, &why2);
  d.p->game->write_file("wingtoss.json", broken);
  d.key('f');
  EXPECT_EQ(*plat::text_read(path), broken);
  EXPECT_TRUE(d.logged("message box: Not saved: wingtoss.json cannot be read: " + why2));
}

TEST(BirdsAttackDev, SavingIntoTheTablesSource) {
  // The process id keeps test runs going on at the same time out of each other's directory. The
  // folders are made first because an output stream does not create them.
  const fs::path dir = fs::temp_directory_path() / ("g14_source_" + std::to_string(::getpid()));
  fs::create_directories(dir / "action_games/birds_attack");
  const std::string source = g14_table_source(dir.string());
  {
    // The inner block closes the stream, so the text is on disk before the save reads it.
    std::ofstream out(source);
    out << "void wingtoss_levels() {\n"
           "  plat::ValueMap& v = plat::eng().vars();\n"
           "  v[\"birds_attack_0\"] = std::string(R\"({\"balls\":[0,1,2]})\");\n"
           "  v[\"birds_attack_10\"] = std::string(R\"({\"balls\":[3,4,5]})\");\n"
           "}\n";
  }
  test::TestGame game(test::bare_options());
  const plat::Json rec = {{"earth", {{"x", 700.25}, {"y", 450}}}, {"balls", {1, 2, 3}}};
  // Level 0 replaces its line and level 1 adds one, so five lines become six. "birds_attack_1" is
  // also the start of "birds_attack_10", so the save must match the whole name.
  EXPECT_EQ(g14_save_to_source(source, 0, rec), "Saved!");
  EXPECT_EQ(g14_save_to_source(source, 1, rec), "Saved!");
  auto lines = *plat::text_read_lines(source);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[3].find("[3,4,5]"), std::string::npos) << "level 10's line untouched";
  EXPECT_NE(lines[4].find("\"birds_attack_1\""), std::string::npos) << "inserted before the closing line";
  EXPECT_EQ(lines[5], "}");
  for (int row : {2, 4}) {
    const std::string& l = lines[static_cast<std::size_t>(row)];
    // Cuts out the raw string's contents: 3 skips R"( and the last )" ends it. Parsing the piece
    // must give the same record back, including 700.25, which a double holds exactly.
    const auto a = l.find("R\"(") + 3, b = l.rfind(")\"");
    auto back = plat::json_parse(l.substr(a, b - a));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, rec);
  }
  EXPECT_EQ(g14_save_to_source("", 0, rec).rfind("Not saved: ", 0), 0u);
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(BirdsAttackDev, TheReleasedGameHasNoWayIn) {
  // Started without Dev, which enters the editor's room by itself; here the menu must offer no
  // button to it.
  g14play::Play p(1);
  p.e->room_goto("room_menu_old");
  p.step(2);
  ASSERT_EQ(p.e->room_name(), "room_menu_old");
  EXPECT_EQ(p.e->count<g14_dev_button>(), 0);
}

}  // namespace
