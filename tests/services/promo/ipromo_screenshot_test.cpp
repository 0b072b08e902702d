// Headless pictures of the promos at 1280 x 720, drawn by the OpenGL ES display into the
// build folder: the new menu's card with the promo's icon in place, the old menu's tab
// slid out with the icon beside it, and the open static panel with four icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/app.h"
#include "platform/services/promo.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/promo/ipromo_flag_btn.h"
#include "services/promo/ipromo_new.h"
#include "services/promo/ipromo_old.h"
#include "services/promo/spromo_flag.h"
#include "services/promo/static_promo_btn.h"
#include "services/promo/static_promo_panel.h"
#include "shell/view/setup_view.h"
#include "tests/front_end/menu_new/menu_new_fixture.h"
#include "tests/front_end/menu_old/menu_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

// Keeps the first-run overlays away, which would otherwise cover the menu in the pictures.
constexpr const char* kSeen = "[vars]\nblock_everything_except_g_shorts = 0\nblock_everything_except_g1 = 0\n";

// In the deterministic form the ready answer comes when the test calls answer("IPromo"), so the
// frame counts below hold. The display time of 30 s is far longer than the frames stepped before a
// picture, so the icon does not leave first.
void promo_up(plat::Engine& e) {
  plat::PromoEntry p;
  p.name = "paint";
  p.link = "https://store.example/app?id=com.example.paint";
  p.icon = std::string(COLOURS_TEST_ASSET_DIR) + "/img/spr_button_parent_controll.png";
  p.display_s = 30;
  plat::Promo& s = e.global<plat::Promo>();
  s.set_deterministic(true);
  s.set_icon_promo(p, true);
}

template <class Game>
std::function<void(Game&)> open_display(std::unique_ptr<plat::SdlDisplay>& d, std::string& error) {
  // Both captures are references: d and error have to outlive the menu's construction, which runs
  // this function. The tests declare them before the game for that reason.
  return [&d, &error](Game& m) {
    m.game.write_file("settings.ini", kSeen);
    d = test::open_gl_display(m.e, 1280, 720, error);
    // Leaves d null with the reason in error; the test looks at d right after the construction and
    // skips.
    if (!d) return;
    m.e.install(std::make_shared<plat::SkeletonLibrary>());
    plat::use_graphics(m.e, nullptr);
    promo_up(m.e);
  };
}

// Saves the picture, then reads the file back into px and sets w and h, so the colour checks look
// at what was really written.
std::string shot(plat::SdlDisplay& d, const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / name).string();
  std::string error;
  // EXPECT and not ASSERT, since the fatal form cannot be used in a function that returns a value.
  EXPECT_TRUE(d.screenshot(path, error)) << error;
  px = test::read_png(path, w, h);
  return path;
}

// Display pixels of a room point.
std::array<int, 4> at(const std::vector<std::uint8_t>& px, int w, double x, double y) {
  // Takes the view's corner off and scales to the picture: in a view 1024 wide, a point 512 from
  // its left edge falls on pixel 640. Fractions are cut off.
  const ViewGlobals& v = view_globals();
  return test::rgba_at(px, w, static_cast<int>((x - v.view_x) * 1280 / v.view_width),
                       static_cast<int>((y - v.view_y) * 720 / v.view_height));
}

TEST(IpromoScreenshot, TheNewMenusCardWithThePromosIcon) {
  std::unique_ptr<plat::SdlDisplay> d;
  std::string error;
  menu_new::MenuGame m({}, open_display<menu_new::MenuGame>(d, error));
  if (!d) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  m.e.global<plat::Promo>().answer("IPromo");
  ASSERT_TRUE(m.game.step_until([&] { return m.e.exists<ipromo_new>(); }, 200));
  // Gives the icon time to fly in from the right before its position is read.
  m.game.step(150);
  const ipromo_new* icon = m.e.first<ipromo_new>();
  ASSERT_NE(icon, nullptr);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  shot(*d, "ipromo_new.png", w, h, px);
  // at() scales to a fixed 1280 x 720, so a picture of another width would be sampled at the wrong
  // pixels.
  ASSERT_EQ(w, 1280);
  // The card's white frame at its edge, inside its half-size box.
  const auto frame = at(px, w, icon->x - 40, icon->y);
  // Pure white adds up to 765; the lower limit leaves room for blending at the edge.
  EXPECT_GT(frame[0] + frame[1] + frame[2], 600) << "white card edge";
}

TEST(IpromoScreenshot, TheOldMenusTabSlidOutWithTheIcon) {
  std::unique_ptr<plat::SdlDisplay> d;
  std::string error;
  menu::Boot b;
  b.settings = kSeen;
  // Same steps as open_display, but the old menu takes its settings text through Boot, so no file
  // is written here.
  menu::MenuGame m(b, [&](menu::MenuGame& g) {
    d = test::open_gl_display(g.e, 1280, 720, error);
    if (!d) return;
    g.e.install(std::make_shared<plat::SkeletonLibrary>());
    plat::use_graphics(g.e, nullptr);
    promo_up(g.e);
  });
  if (!d) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  m.e.global<plat::Promo>().answer("IPromo");
  ASSERT_TRUE(m.game.step_until([&] { return m.e.exists<ipromo_flag_btn>(); }, 200));
  // Lets the tab finish sliding in, so that the tap meets it at rest.
  m.game.step(20);
  ipromo_flag_btn* tab = m.e.first<ipromo_flag_btn>();
  m.tap(tab->x + 32, tab->y);
  // Long enough for the slide out and well short of the tab's return after about 4 s.
  m.game.step(15);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  shot(*d, "ipromo_old_out.png", w, h, px);
  const auto orange = at(px, w, tab->x + 4, tab->y + 50);
  // Grey or white would have red and blue about equal, so the gap of 80 tells orange from a blank
  // background.
  EXPECT_GT(orange[0], orange[2] + 80) << "the orange tab";
  const ipromo_old* icon = m.e.first<ipromo_old>();
  ASSERT_NE(icon, nullptr);
  // The icon keeps 67 to the left of the tab wherever the tab slides.
  EXPECT_DOUBLE_EQ(icon->x, tab->x - 67);
}

TEST(SpromoScreenshot, TheOpenPanelWithFourRoundedOutlinedIcons) {
  std::unique_ptr<plat::SdlDisplay> d;
  std::string error;
  menu::Boot b;
  b.settings = kSeen;
  menu::MenuGame m(b, [&](menu::MenuGame& g) {
    d = test::open_gl_display(g.e, 1280, 720, error);
    if (!d) return;
    g.e.install(std::make_shared<plat::SkeletonLibrary>());
    plat::use_graphics(g.e, nullptr);
    plat::Promo& p = g.e.global<plat::Promo>();
    p.set_deterministic(true);
    // No icon promo here, so that the static panel is the one on show.
    p.set_icon_promo(std::nullopt, false);
    std::vector<std::pair<plat::PromoEntry, bool>> list;
    // Four different pictures under different names, all marked valid, which gives the four
    // buttons counted below.
    for (const char* icon : {"spr_button_parent_controll", "spr_circle", "spr_g1_arrow", "spr_g4_col"}) {
      plat::PromoEntry e;
      e.name = icon;
      e.link = std::string("https://store.example/app?id=") + icon;
      e.icon = std::string(COLOURS_TEST_ASSET_DIR) + "/img/" + icon + ".png";
      list.push_back({e, true});
    }
    p.set_static_entries(list);
  });
  if (!d) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  // The static promos have their own answer id; "IPromo" would not stand for them.
  m.e.global<plat::Promo>().answer("SPromo");
  ASSERT_TRUE(m.game.step_until([&] { return m.e.exists<static_promo_panel>(); }, 120));
  spromo_flag* tab = m.e.first<spromo_flag>();
  m.tap(tab->x + 30, tab->y);
  m.game.step(60);
  // Fatal, because a closed panel would make the button count and the colour check below
  // meaningless.
  ASSERT_TRUE(tab->show);
  EXPECT_EQ(m.e.count<static_promo_btn>(), 4);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  shot(*d, "spromo_open.png", w, h, px);
  const static_promo_panel* panel = m.e.first<static_promo_panel>();
  // The panel's cream inside, left of the icons.
  const auto inside = at(px, w, panel->left() + 6, (panel->top() + panel->bottom()) / 2);
  EXPECT_GT(inside[0] + inside[1], 400) << "the panel";
}

}  // namespace
