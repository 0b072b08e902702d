// The static promo panel in the old main menu, with the deterministic service and the
// recording opener: the check, the build, the carousel and its drag, taps, the tab, and
// an opened app found installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/device/device.h"
#include "platform/runtime/object_type.h"
#include "platform/runtime/settings.h"
#include "platform/services/promo.h"
#include "services/promo/SPromo.h"
#include "services/promo/spromo_flag.h"
#include "services/promo/static_promo_btn.h"
#include "services/promo/static_promo_panel.h"
#include "shell/dialogs/no_internet.h"
#include "shell/services_globals.h"
#include "shell/view/setup_view.h"
#include "tests/front_end/menu_old/menu_fixture.h"

namespace {

constexpr const char* kSeen = "[vars]\nblock_everything_except_g_shorts = 0\nblock_everything_except_g1 = 0\n";
constexpr double kTol = 1e-6;

// The index at the end ties an icon's address to its entry, so a test can tell which app was
// opened or dropped.
std::string link_of(int i) { return "https://store.example/app?id=com.example.app" + std::to_string(i); }

// Boots the old menu with a chosen number of promo entries and delivers the service's ready
// answer. The service is filled inside the callback, before the boot, so the menu's objects find
// it prepared when they are created. The panel itself appears some steps later, after the promo
// object's check, so tests call built() before they touch the panel, the tab or the icons.
struct Panel {
  // `entries` valid static entries; `before` runs before the boot.
  explicit Panel(int entries, const std::function<void(plat::Engine&)>& before = {})
      : m(boot(), [&](menu::MenuGame& g) {
          plat::Promo& p = g.e.global<plat::Promo>();
          p.set_deterministic(true);
          // A valid icon promo would keep the static panel away, so it is marked as not valid
          // here.
          p.set_icon_promo(std::nullopt, false);
          std::vector<std::pair<plat::PromoEntry, bool>> list;
          for (int i = 0; i < entries; ++i) {
            plat::PromoEntry e;
            e.name = "app" + std::to_string(i);
            e.link = link_of(i);
            e.icon = std::string(COLOURS_TEST_ASSET_DIR) + "/img/spr_ipromo_flag.png";
            list.push_back({e, true});
          }
          p.set_static_entries(list);
          // The test image is registered if the graphics are the recording kind; otherwise the
          // cast gives null and this is passed over.
          if (auto* rg = dynamic_cast<plat::RecordingGraphics*>(&g.e.gfx()))
            rg->add_image("spr_spromo_flag", 60, 120, 1, 0, 60);
          if (before) before(g.e);
        }),
        e(m.e) {
    e.global<plat::Promo>().answer("SPromo");
  }
  static menu::Boot boot() {
    menu::Boot b;
    b.settings = kSeen;
    return b;
  }
  // Gives false if no panel has appeared within the limit, which must outlast the delay before the
  // promo object's check.
  bool built(int max = 120) {
    return m.game.step_until([&] { return e.exists<static_promo_panel>(); }, max);
  }
  static_promo_panel* panel() { return e.first<static_promo_panel>(); }
  spromo_flag* tab() { return e.first<spromo_flag>(); }
  // The pointers hold until the panel is torn down, so they are fetched again after a rebuild.
  // With the icons as first built, the index matches the entry's index.
  std::vector<static_promo_btn*> icons() {
    std::vector<static_promo_btn*> out;
    e.with<static_promo_btn>([&](static_promo_btn& b) { out.push_back(&b); });
    return out;
  }
  std::vector<double> ys() {
    std::vector<double> out;
    for (auto* b : icons()) out.push_back(b->y);
    return out;
  }
  // Declared before the engine reference, which is bound to this member's engine; members are
  // initialised in this order.
  menu::MenuGame m;
  plat::Engine& e;
};

TEST(StaticPromo, FourEntriesScrollDownAndWrapAboveTheTopmost) {
  Panel p(4);
  ASSERT_TRUE(p.built());
  ASSERT_EQ(p.icons().size(), 4u);
  static_promo_panel* panel = p.panel();
  EXPECT_TRUE(panel->move_icons);
  // The distance from one icon's centre to the next: the spacing plus the padding on both sides.
  const double step = panel->iconSpacing + 2 * panel->iconPadding;
  std::vector<double> before = p.ys();
  p.m.game.step();
  std::vector<double> after = p.ys();
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(after[i] - before[i], 2.0 / 3.0, kTol);
  // Run until an icon wraps: it comes back one step above the topmost of the others.
  bool wrapped = false;
  // At 2/3 of a pixel a step, 2000 steps scroll about 1333 pixels, and the loop ends early at the
  // first wrap.
  for (int f = 0; f < 2000 && !wrapped; ++f) {
    before = p.ys();
    p.m.game.step();
    after = p.ys();
    for (size_t i = 0; i < 4; ++i) {
      // Scrolling runs downwards, so a y that became smaller can only be a wrap. The topmost of
      // the others is taken after the step, because they have moved in that step too.
      if (after[i] < before[i]) {
        double top = 1e9;
        for (size_t j = 0; j < 4; ++j)
          if (j != i) top = std::min(top, after[j]);
        EXPECT_NEAR(after[i], top - step, kTol);
        EXPECT_GT(before[i] - p.icons()[i]->image_yscale * 0, panel->bottom() - 200);
        wrapped = true;
      }
    }
  }
  EXPECT_TRUE(wrapped);
}

// Drags upwards, against the auto-scroll, and sorts the icons after each move into those that
// followed the finger and those that wrapped to the bottom.
TEST(StaticPromo, ADragMovesEveryIconAndWrapsThoseLeavingAtTheTop) {
  Panel p(4);
  ASSERT_TRUE(p.built());
  static_promo_panel* panel = p.panel();
  p.tab()->show = true;  // open, so the finger is over the view
  p.m.game.step(30);
  const double fx = panel->x, fy = (panel->top() + panel->bottom()) / 2;
  const double step = panel->iconSpacing + 2 * panel->iconPadding;
  p.m.game.press_room(0, fx, fy);
  p.m.game.step();
  EXPECT_TRUE(panel->mouse_down);
  // Auto-scroll has to rest while the finger is down; otherwise its 2/3 of a pixel would be added
  // to each move and the exact 10 below would not hold.
  EXPECT_FALSE(panel->move_icons);
  // 30 px up in three moves: every icon 30 px up, or wrapped below the bottommost.
  const std::vector<double> start = p.ys();
  int wrapped = 0;
  for (int k = 1; k <= 12; ++k) {
    const std::vector<double> before = p.ys();
    p.m.game.move_room(0, fx, fy - 10 * k);
    p.m.game.step();
    const std::vector<double> after = p.ys();
    for (size_t i = 0; i < after.size(); ++i) {
      // An icon that moved by exactly the finger's 10 pixels is done. What remains must be a wrap,
      // placed one step below the lowest of the others.
      if (std::abs(after[i] - (before[i] - 10)) < 1e-3) continue;
      double bottom = -1e9;
      for (size_t j = 0; j < after.size(); ++j)
        if (j != i) bottom = std::max(bottom, after[j]);
      EXPECT_NEAR(after[i], bottom + step, 1e-3) << "move " << k;
      const double half = (p.icons()[i]->bottom() - p.icons()[i]->top()) / 2;
      // The old y less 10, plus half the icon's height, is where its lower edge would have come
      // to. Only when that is above the panel's top may the icon jump.
      EXPECT_LT(before[i] - 10 + half, panel->top()) << "it had left at the top";
      ++wrapped;
    }
    if (k == 3) {
      // Three moves of 10 make 30. The comparison with the start makes sense only while nothing
      // has wrapped.
      for (size_t i = 0; i < after.size(); ++i)
        if (wrapped == 0) EXPECT_NEAR(after[i], start[i] - 30, 1e-3);
    }
  }
  EXPECT_GE(wrapped, 1) << "120 px up takes the topmost out at the top";
  p.m.game.release_room(0, fx, fy - 120);
  p.m.game.step();
  EXPECT_FALSE(panel->mouse_down);
  EXPECT_TRUE(panel->move_icons) << "auto-scroll again";
}

TEST(StaticPromo, ThreeOrFewerNeitherScrollNorDragAndStandAtTheirPlaces) {
  struct Case {
    int n;
    std::vector<double> at;  // shares of the panel's height from its top
  } cases[] = {{1, {0.5}}, {2, {0.275, 0.725}}, {3, {0.185, 0.5, 0.815}}};
  for (const Case& c : cases) {
    Panel p(c.n);
    ASSERT_TRUE(p.built()) << c.n;
    static_promo_panel* panel = p.panel();
    const double unit = panel->iconSpacing + 2 * panel->iconPadding;
    const double height = panel->bottom() - panel->top();
    const double base = c.n * unit + 15 * 0.3;
    EXPECT_NEAR(height, c.n == 1 ? 2 * base : base, 1e-6) << c.n;
    EXPECT_NEAR((panel->top() + panel->bottom()) / 2, 288, 1e-6) << c.n << ": centred on its creation y";
    const std::vector<double> ys = p.ys();
    ASSERT_EQ(ys.size(), c.at.size());
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], panel->top() + c.at[i] * height, 1e-6) << c.n;
    for (auto* b : p.icons()) EXPECT_NEAR(b->bottom() - b->top(), panel->panelWidth, 1e-6);
    EXPECT_FALSE(panel->move_icons);
    p.tab()->show = true;
    p.m.game.step(30);
    p.m.game.press_room(0, panel->x, ys[0]);
    p.m.game.step();
    p.m.game.move_room(0, panel->x, ys[0] - 30);
    p.m.game.step();
    EXPECT_FALSE(panel->mouse_down) << c.n;
    // Compared exactly, without a tolerance, because neither the finger nor a scroll may touch
    // these positions. The ten steps after the release rule out a late start of the scroll.
    EXPECT_EQ(p.ys(), ys) << c.n;
    p.m.game.release_room(0, panel->x, ys[0] - 30);
    p.m.game.step(10);
    EXPECT_EQ(p.ys(), ys) << c.n;
  }
}

// The travel limit is pinned from both sides: 8 pixels still count as a tap and 12 do not. The
// sideways case ends 200 pixels away, outside the panel. The offline tap does not move at all, so
// the missing connection alone decides it, and the notice appears instead of the page.
TEST(StaticPromo, ATapOpensOnlyAfterLittleTravelInsideThePanelAndOnline) {
  struct Case {
    const char* what;
    double dy, dx_out;
    bool online, opens;
  } cases[] = {
      {"8 px", 8, 0, true, true},     {"12 px", 12, 0, true, false},
      {"outside", 0, 200, true, false}, {"offline", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    Panel p(3);
    ASSERT_TRUE(p.built()) << c.what;
    p.tab()->show = true;
    p.m.game.step(30);
    static_promo_btn* b = p.icons()[1];
    // Switched off after the panel is built, because the check that builds it also needs the
    // network.
    if (!c.online) p.e.global<plat::Settings>().set("network", "connected", "0");
    p.m.game.press_room(0, b->x, b->y);
    p.m.game.step();
    p.m.game.move_room(0, b->x + c.dx_out, b->y + c.dy);
    p.m.game.step();
    p.m.game.release_room(0, b->x + c.dx_out, b->y + c.dy);
    p.m.game.step();
    EXPECT_EQ(plat::opened_urls().size(), c.opens ? 1u : 0u) << c.what;
    if (c.opens) EXPECT_EQ(plat::opened_urls()[0], link_of(1));
    no_internet* n = p.e.first<no_internet>();
    EXPECT_EQ(n != nullptr, !c.online) << c.what;
    if (n) {
      EXPECT_DOUBLE_EQ(n->x, p.e.room()->width / 2.0);
      EXPECT_DOUBLE_EQ(n->y, p.e.room()->height / 2.0);
      EXPECT_EQ(n->depth, -1000);
    }
  }
}

// Opening slides the panel from 2 left of the view's edge to 2 inside it, and the tab keeps 2 from
// the panel's right side. Half the tab's width of 60 is added to x in the taps, as the tab's
// origin is at its left.
TEST(StaticPromo, TheTabOpensAndClosesThePanelUnderItsOwnGuardsOnly) {
  Panel p(3);
  ASSERT_TRUE(p.built());
  static_promo_panel* panel = p.panel();
  spromo_flag* tab = p.tab();
  const double vx = view_globals().view_x;
  p.m.game.step(5);
  EXPECT_NEAR(panel->right(), vx - 2, 1e-6) << "closed: just left of the view";
  auto tap_tab = [&] { p.m.tap(tab->x + 30, tab->y); };
  tap_tab();
  p.m.game.step(40);
  EXPECT_TRUE(tab->show);
  EXPECT_NEAR(panel->left(), vx + 2, 1e-3) << "open: just inside";
  EXPECT_NEAR(tab->x, panel->right() + 2, 1e-3);
  tap_tab();
  p.m.game.step(40);
  EXPECT_FALSE(tab->show);
  EXPECT_NEAR(panel->right(), vx - 2, 1e-3);

  // A pack's progress overlay does not block the tab; the no-connection notice does.
  const plat::ObjectType* bar = plat::TypeRegistry::get().find("progress_bar");
  ASSERT_NE(bar, nullptr);
  // Made from the registered type found by name, so the test needs no declaration of the overlay's
  // class.
  const plat::InstId overlay = p.e.create_type(*bar, 512, 288, -900)->id();
  ASSERT_TRUE(p.e.exists(overlay));
  tap_tab();
  p.m.game.step(40);
  EXPECT_TRUE(tab->show);
  // The overlay goes before the notice comes, so that the refused tap below can be put down to the
  // notice alone.
  p.e.destroy(overlay);
  p.e.create<no_internet>(512, 288, -1000);
  p.m.game.step();
  p.m.game.press_room(0, tab->x + 30, tab->y);
  p.m.game.step();
  p.m.game.release_room(0, tab->x + 30, tab->y);
  p.m.game.step(40);
  EXPECT_TRUE(tab->show) << "unchanged under the notice";
}

// Four entries would normally give a panel, and each case takes away one condition. The order is
// needed: the ready answer first, then a restarted alarm, then the block, so that the check at 60
// steps meets the changed state. The 70 steps run past it.
TEST(StaticPromo, NoPanelUnlessEverythingHoldsAtTheOneCheck) {
  struct Case {
    const char* what;
    std::function<void(Panel&)> block;
  } cases[] = {
      {"icon promo valid", [](Panel& p) { p.e.global<plat::Promo>().set_icon_promo(std::nullopt, true); }},
      {"network down", [](Panel& p) { p.e.global<plat::Settings>().set("network", "connected", "0"); }},
      {"ads off", [](Panel&) { services_globals().ad = 0; }},
      {"not ready", [](Panel& p) { p.e.first<SPromo>()->initialize = false; }},
      {"no valid entry", [](Panel& p) { p.e.global<plat::Promo>().set_static_entries({}); }},
  };
  for (const Case& c : cases) {
    Panel p(4);
    p.m.game.step();  // the ready answer is in
    p.e.first<SPromo>()->alarm[0] = 60;  // the check of this visit, after the block
    c.block(p);
    p.m.game.step(70);
    EXPECT_FALSE(p.e.exists<static_promo_panel>()) << c.what;
    // An alarm at -1 is not counting, so a failed check is not tried again during this visit.
    EXPECT_EQ(p.e.first<SPromo>()->alarm[0], -1) << c.what << ": no second check";
  }
}

// The service is set to turn empty after 4 + 2 uses, and two icons come of it. The count of 4 is
// kept from before the build, and the height is that of three units plus 4.5, so it does not grow
// with the fourth entry.
TEST(StaticPromo, EmptyPromoDuringTheBuildKeepsTheIconsBuiltSoFar) {
  Panel p(4, [](plat::Engine& e) { e.global<plat::Promo>().set_static_empty_after(4 + 2); });
  ASSERT_TRUE(p.built());
  EXPECT_EQ(p.icons().size(), 2u);
  EXPECT_EQ(p.panel()->iconCount, 4);
  EXPECT_NEAR(p.panel()->panelHeight, 3 * (p.panel()->iconSpacing + 4) + 15 * 0.3, 1e-6);
}

TEST(StaticPromo, AnAppInstalledAfterItsTapRebuildsThePanelWithoutIt) {
  Panel p(4);
  ASSERT_TRUE(p.built());
  p.tab()->show = true;
  p.m.game.step(30);
  // With four entries the icons scroll, so one may be partly outside the panel. The loop prefers
  // an icon at least 40 pixels from both ends, where the tap is sure to land.
  static_promo_btn* b = p.icons()[1];
  for (auto* i : p.icons())
    if (i->y > p.panel()->top() + 40 && i->y < p.panel()->bottom() - 40) b = i;
  // Copied, since the button is destroyed in the rebuild and the address is compared afterwards.
  const std::string url = b->url;
  const double bx = b->x, by = b->y;
  p.m.game.press_room(0, bx, by);
  p.m.game.step();
  p.m.game.release_room(0, bx, by);
  p.m.game.step();
  ASSERT_EQ(plat::opened_urls().size(), 1u);
  EXPECT_EQ(plat::opened_urls()[0], url);
  p.m.game.step(30);
  EXPECT_TRUE(p.e.exists<static_promo_panel>()) << "not installed yet";
  // The installed app is named by the store id taken from its link, the form in which the promo
  // service identifies it.
  p.e.global<plat::Settings>().set("apps", "installed", plat::Promo::store_id(url));
  // Counts the steps until the old panel is gone, looking before each step, or gives -1 if it
  // outlasts the limit of 16.
  const int gone = [&] {
    for (int f = 0; f <= 16; ++f) {
      if (!p.e.exists<static_promo_panel>()) return f;
      p.m.game.step();
    }
    return -1;
  }();
  ASSERT_GE(gone, 0);
  EXPECT_LE(gone, 16);
  EXPECT_FALSE(p.e.exists<static_promo_btn>());
  p.m.game.step(2);
  ASSERT_TRUE(p.e.exists<static_promo_panel>()) << "built again";
  EXPECT_EQ(p.icons().size(), 3u);
  for (auto* i : p.icons()) EXPECT_NE(i->url, url);
}

}  // namespace
