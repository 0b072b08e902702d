// Headless pictures of the icon promo at 1280 x 720, drawn by the OpenGL ES display into
// the build folder: the new menu's card with the promo's icon in place, and the old
// menu's tab slid out with the icon beside it.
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
#include "shell/view/setup_view.h"
#include "tests/front_end/menu_new/menu_new_fixture.h"
#include "tests/front_end/menu_old/menu_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSeen = "[vars]\nblock_everything_except_g_shorts = 0\nblock_everything_except_g1 = 0\n";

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
  return [&d, &error](Game& m) {
    m.game.write_file("settings.ini", kSeen);
    d = test::open_gl_display(m.e, 1280, 720, error);
    if (!d) return;
    m.e.install(std::make_shared<plat::SkeletonLibrary>());
    plat::use_graphics(m.e, nullptr);
    promo_up(m.e);
  };
}

std::string shot(plat::SdlDisplay& d, const std::string& name, int& w, int& h, std::vector<std::uint8_t>& px) {
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / name).string();
  std::string error;
  EXPECT_TRUE(d.screenshot(path, error)) << error;
  px = test::read_png(path, w, h);
  return path;
}

// Display pixels of a room point.
std::array<int, 4> at(const std::vector<std::uint8_t>& px, int w, double x, double y) {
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
  m.game.step(150);
  const ipromo_new* icon = m.e.first<ipromo_new>();
  ASSERT_NE(icon, nullptr);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  shot(*d, "ipromo_new.png", w, h, px);
  ASSERT_EQ(w, 1280);
  // The card's white frame at its edge, inside its half-size box.
  const auto frame = at(px, w, icon->x - 40, icon->y);
  EXPECT_GT(frame[0] + frame[1] + frame[2], 600) << "white card edge";
}

TEST(IpromoScreenshot, TheOldMenusTabSlidOutWithTheIcon) {
  std::unique_ptr<plat::SdlDisplay> d;
  std::string error;
  menu::Boot b;
  b.settings = kSeen;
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
  m.game.step(20);
  ipromo_flag_btn* tab = m.e.first<ipromo_flag_btn>();
  m.tap(tab->x + 32, tab->y);
  m.game.step(15);
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  shot(*d, "ipromo_old_out.png", w, h, px);
  const auto orange = at(px, w, tab->x + 4, tab->y + 50);
  EXPECT_GT(orange[0], orange[2] + 80) << "the orange tab";
  const ipromo_old* icon = m.e.first<ipromo_old>();
  ASSERT_NE(icon, nullptr);
  EXPECT_DOUBLE_EQ(icon->x, tab->x - 67);
}

}  // namespace
