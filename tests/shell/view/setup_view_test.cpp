/*
 * Runs setup_view() against a table of display and room sizes and compares the results kept in
 * several places: the engine's view and port, the drawing surface, the GUI size and the shell's
 * view globals. The room has to be started and the display set before the call, because the fit is
 * worked out from both. One test covers sizes that can be fitted; the other first makes a good
 * fit, then repeats the call with an unusable display and expects the earlier values to stand
 * while two analytics lines are written.
 */
#include <algorithm>
// The view fitted to displays of several aspects, and the display that cannot be fitted.
#include <gtest/gtest.h>

#include <string>

#include "shell/globals.h"
#include "shell/view/setup_view.h"
#include "tests/support/test_game.h"

namespace {

// One row of the table. The view is in room units and may start at a negative position, since it
// is never smaller than the room; the port and surface are in display pixels after the landscape
// swap.
struct Fit {
  const char* what;
  int display_w, display_h;
  int room_w, room_h;
  double x, y, w, h;    // expected view
  int port_w, port_h;   // expected port and surface
};

// The view keeps the whole room and grows along one axis to the display's aspect. At 2000 x 1000
// the width becomes 575 * 2 = 1150 and x = (1024 - 1150) / 2 = -63. At 1024 x 768 the height
// becomes 768 and y = (575 - 768) / 2 = -96.5.
const Fit kFits[] = {
    {"wider than the room", 2000, 1000, 1024, 575, -63, 0, 1150, 575, 2000, 1000},
    {"narrower than the room", 1024, 768, 1024, 575, 0, -96.5, 1024, 768, 1024, 768},
    {"portrait counts as landscape", 1000, 2000, 1024, 575, -63, 0, 1150, 575, 2000, 1000},
    {"the room's own aspect", 2048, 1150, 1024, 575, 0, 0, 1024, 575, 2048, 1150},
    {"a square room", 1280, 720, 640, 640, -(640 * 16.0 / 9 - 640) / 2, 0, 640 * 16.0 / 9, 640, 1280, 720},
    {"a one-pixel display", 1, 1, 1024, 575, 0, -224.5, 1024, 1024, 1, 1},
};

TEST(SetupView, FitsTheRoomToTheDisplayAndCentresIt) {
  for (const Fit& f : kFits) {
    SCOPED_TRACE(f.what);
    test::TestGame game(test::bare_options());
    plat::Engine& e = game.engine();
    e.define_room("room_fit", f.room_w, f.room_h);
    game.start("room_fit");
    // Switched off first, so that the later check proves setup_view() turned it on.
    e.view().enabled = false;
    e.set_display(f.display_w, f.display_h);

    setup_view();

    const plat::View& v = e.view();
    EXPECT_DOUBLE_EQ(v.x, f.x);
    EXPECT_DOUBLE_EQ(v.y, f.y);
    EXPECT_DOUBLE_EQ(v.w, f.w);
    EXPECT_DOUBLE_EQ(v.h, f.h);
    EXPECT_EQ(v.port_w, f.port_w);
    EXPECT_EQ(v.port_h, f.port_h);
    EXPECT_TRUE(v.enabled);
    EXPECT_EQ(e.gfx().surface_width(), f.port_w);
    EXPECT_EQ(e.gfx().surface_height(), f.port_h);
    EXPECT_DOUBLE_EQ(e.gui_w(), f.w);
    EXPECT_DOUBLE_EQ(e.gui_h(), f.h);

    const ViewGlobals& g = view_globals();
    EXPECT_DOUBLE_EQ(g.view_x, f.x);
    EXPECT_DOUBLE_EQ(g.view_y, f.y);
    EXPECT_DOUBLE_EQ(g.view_width, f.w);
    EXPECT_DOUBLE_EQ(g.view_height, f.h);
    // The ad SDK's banner (320 x 50 display pixels) in view units.
    const double long_side = std::max(f.display_w, f.display_h), short_side = std::min(f.display_w, f.display_h);
    // On the 2000 x 1000 display with a 1150 x 575 view this is 320 * 1150 / 2000 = 184 wide and
    // 50 * 575 / 1000 = 28.75 high.
    EXPECT_DOUBLE_EQ(g.banner_w, 320 * f.w / long_side);
    EXPECT_DOUBLE_EQ(g.banner_h, 50 * f.h / short_side);
  }
}

struct Bad {
  int display_w, display_h;
  const char* width_text;
  const char* height_text;
};

TEST(SetupView, ADisplaySideBelowOneIsReportedAndChangesNothing) {
  // Sizes are reported after the landscape swap.
  const Bad kBad[] = {{0, 720, "720", "0"}, {1280, 0, "1280", "0"}, {0, 0, "0", "0"}, {-4, -2, "-2", "-4"}};
  for (const Bad& b : kBad) {
    SCOPED_TRACE(std::to_string(b.display_w) + " x " + std::to_string(b.display_h));
    test::TestGame game(test::bare_options());
    plat::Engine& e = game.engine();
    shell_globals().allowed_metrica_folders = {"invalid_display_width", "invalid_display_height"};
    e.define_room("room_fit", 1024, 575);
    game.start("room_fit");
    e.set_display(2000, 1000);
    // A good fit comes first, so that "unchanged" means known values, a 1150 x 575 view on a 2000
    // x 1000 surface, and not just defaults.
    setup_view();
    // Both are copies; references would follow a change and compare equal to themselves.
    const plat::View before = e.view();
    const ViewGlobals globals_before = view_globals();

    e.set_display(b.display_w, b.display_h);
    setup_view();

    const plat::View& v = e.view();
    EXPECT_EQ(v.x, before.x);
    EXPECT_EQ(v.y, before.y);
    EXPECT_EQ(v.w, before.w);
    EXPECT_EQ(v.h, before.h);
    EXPECT_EQ(v.port_w, before.port_w);
    EXPECT_EQ(v.port_h, before.port_h);
    EXPECT_EQ(e.gfx().surface_width(), 2000);
    EXPECT_EQ(e.gfx().surface_height(), 1000);
    EXPECT_EQ(e.gui_w(), 1150);
    EXPECT_EQ(e.gui_h(), 575);
    EXPECT_EQ(view_globals().view_x, globals_before.view_x);
    EXPECT_EQ(view_globals().view_y, globals_before.view_y);
    EXPECT_EQ(view_globals().view_width, globals_before.view_width);
    EXPECT_EQ(view_globals().view_height, globals_before.view_height);

    const std::vector<std::string> lines = game.analytics_lines();
    // Both sides are reported even if just one is bad: 0 x 720 gives a width of 720 and a height
    // of 0.
    ASSERT_EQ(lines.size(), 2u);
    auto line = [](const std::string& event, const std::string& size) {
      // The payload is JSON held in a JSON string, hence the escaped quotes:
      // {"event":"invalid_display_width","json":"{\"720\":\"\"}"}.
      return R"({"event":")" + event + R"(","json":"{\")" + size + R"(\":\"\"}"})";
    };
    EXPECT_EQ(lines[0], line("invalid_display_width", b.width_text));
    EXPECT_EQ(lines[1], line("invalid_display_height", b.height_text));
  }
}

}  // namespace
