// The icon promo in both main menus, with the deterministic service and the recording
// opener: the controllers' checks, the new menu's icon, the old menu's tab and icon,
// and set_icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/device/device.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/settings.h"
#include "platform/services/promo.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/promo/ipromo_control_new.h"
#include "services/promo/ipromo_control_old.h"
#include "services/promo/ipromo_flag_btn.h"
#include "services/promo/ipromo_new.h"
#include "services/promo/ipromo_old.h"
#include "services/promo/ipromo_util.h"
#include "services/promo/static_promo_panel.h"
#include "shell/dialogs/no_internet.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"
#include "shell/view/setup_view.h"
#include "tests/front_end/menu_new/menu_new_fixture.h"
#include "tests/front_end/menu_old/menu_fixture.h"
#include "tests/services/promo/promo_fixture.h"

namespace {

const std::string kLink = "https://store.example/app?id=com.example.paint";

// The 4 s shown and 8 s pause differ from the service's defaults of 5 and 10, so a test can tell
// the entry's own times from the defaults.
plat::PromoEntry paint(bool as_ad = false) {
  plat::PromoEntry e;
  e.name = "paint";
  e.link = kLink;
  e.icon = std::string(COLOURS_TEST_ASSET_DIR) + "/img/spr_ipromo_flag.png";
  e.display_s = 4;
  e.pause_s = 8;
  e.as_ad = as_ad;
  return e;
}

// The first-run overlays, which cover the menus, have been seen.
constexpr const char* kSeen = "[vars]\nblock_everything_except_g_shorts = 0\nblock_everything_except_g1 = 0\n";

// Sets the promo before any answer is given, so the controllers find it as soon as they are told
// it is ready. The image is added only when the engine draws with the recording graphics; with
// another kind the cast gives null and the step is skipped.
void deterministic(plat::Engine& e, std::optional<plat::PromoEntry> entry = paint(), bool valid = true) {
  plat::Promo& p = e.global<plat::Promo>();
  p.set_deterministic(true);
  p.set_icon_promo(std::move(entry), valid);
  if (auto* g = dynamic_cast<plat::RecordingGraphics*>(&e.gfx())) g->add_image("spr_ipromo_flag", 64, 128, 1, 0, 64);
}

plat::Promo& service(plat::Engine& e) { return e.global<plat::Promo>(); }

// Frames until pred() holds, -1 when it does not within max.
template <class Game, class Pred>
int frames_until(Game& g, Pred pred, int max) {
  // Tests before it steps, so a condition that already holds gives 0. On failure it has stepped
  // max + 1 frames, and the last of them is not tested.
  for (int i = 0; i <= max; ++i) {
    if (pred()) return i;
    g.step();
  }
  return -1;
}

// --- The new menu ---

struct NewMenu {
  // The settings and the promo are put in place while the menu is being constructed. The lambda
  // holds entry and valid by reference, which is enough because it runs before the constructor
  // ends.
  explicit NewMenu(std::optional<plat::PromoEntry> entry = paint(), bool valid = true)
      : m({},
          [&](menu_new::MenuGame& g) {
            g.game.write_file("settings.ini", kSeen);
            deterministic(g.e, entry, valid);
          }),
        e(m.e) {}
  ipromo_control_new* control() { return e.first<ipromo_control_new>(); }
  // Null while no icon is up. A pointer kept from here dangles once the icon is removed, so the
  // tests ask again when they wait for it to go.
  ipromo_new* icon() { return e.first<ipromo_new>(); }
  // The ready answer; the frames until the icon shows.
  int ready_and_wait(int max = 400) {
    service(e).answer("IPromo");
    return frames_until(m.game, [&] { return icon() != nullptr; }, max);
  }
  menu_new::MenuGame m;
  // Declared after m, because members are initialised in declaration order and this refers into m.
  plat::Engine& e;
};

// One condition is broken per case, while the rest stay as needed for an icon. The controller has
// to keep checking without creating one.
TEST(IpromoNew, NoIconUntilEverythingIsInPlaceAndTheCheckRepeatsEvery5s) {
  struct Case {
    const char* what;
    std::function<void(NewMenu&)> block;
  } cases[] = {
      {"not ready", [](NewMenu&) {}},
      {"network down", [](NewMenu& n) { n.e.global<plat::Settings>().set("network", "connected", "0"); }},
      {"ads off", [](NewMenu&) { services_globals().ad = 0; }},
      {"promo not valid", [](NewMenu& n) { service(n.e).set_icon_promo(paint(), false); }},
  };
  for (const Case& c : cases) {
    NewMenu n;
    c.block(n);
    // The block is already applied when the answer comes, so no check can slip through in between.
    // The "not ready" case gets no answer at all.
    if (std::string(c.what) != "not ready") service(n.e).answer("IPromo");
    n.m.game.step(200);
    ASSERT_NE(n.control(), nullptr) << c.what;
    EXPECT_GT(n.control()->alarm[1], 0) << c.what;
    EXPECT_LE(n.control()->alarm[1], ipromo_control::kCheck) << c.what;
    // Fired again 5 s later, still re-arming.
    const int left = n.control()->alarm[1];
    // Stepping exactly what is left makes the alarm fire in the last of these frames, where it is
    // set to the full interval again.
    n.m.game.step(left);
    EXPECT_EQ(n.control()->alarm[1], ipromo_control::kCheck) << c.what;
    // 700 frames are more than 11 s, enough for two further checks.
    n.m.game.step(700);
    EXPECT_EQ(n.icon(), nullptr) << c.what;
  }
}

TEST(IpromoNew, ShowsTwoSecondsAfterReadyFliesInLoopsAndFliesOutThenThePause) {
  NewMenu n;
  plat::Engine& e = n.e;
  EXPECT_EQ(n.control()->initialize, false);
  const int frames = n.ready_and_wait();
  EXPECT_TRUE(n.control()->initialize);
  EXPECT_EQ(frames, 120) << "2 s after the answer's frame";
  ipromo_new* icon = n.icon();
  const ViewGlobals& v = view_globals();
  // It starts 200 inside the view's right edge and flies left to 30 right of the room's middle.
  EXPECT_DOUBLE_EQ(icon->xstart, v.view_x + v.view_width - 200);
  EXPECT_DOUBLE_EQ(icon->y, v.view_y + 130);
  EXPECT_EQ(icon->depth, -500);
  EXPECT_EQ(icon->image_xscale, 0.5);
  EXPECT_EQ(n.control()->alarm[1], -1) << "the check stops while the icon is up";
  // The entry's seconds become frames at 60 a second: 4 s is 240 and 8 s is 480.
  EXPECT_EQ(icon->time_life, 4 * 60);
  EXPECT_EQ(icon->time_pause, 8 * 60);
  EXPECT_EQ(icon->url, kLink);
  EXPECT_DOUBLE_EQ(icon->target_x, e.room()->width / 2.0 + 30);
  EXPECT_EQ(get_anim(*icon), "0_action_0");

  n.m.game.step(10);
  EXPECT_LT(icon->x, icon->xstart);
  EXPECT_GT(icon->x, icon->target_x);
  // Three animations follow each other: "0_action_0" flies in, "0_action_0_" loops in place,
  // "0_action_1" flies out. The names of the first two differ just by the last underscore.
  ASSERT_GE(frames_until(n.m.game, [&] { return get_anim(*icon) == "0_action_0_"; }, 200), 0);
  EXPECT_DOUBLE_EQ(icon->x, icon->target_x);
  n.m.game.step(100);
  EXPECT_EQ(get_anim(*icon), "0_action_0_") << "loops until the display time is over";
  EXPECT_DOUBLE_EQ(icon->x, icon->target_x);
  ASSERT_GE(frames_until(n.m.game, [&] { return get_anim(*icon) == "0_action_1"; }, 4 * 60), 0);
  n.m.game.step(20);
  EXPECT_GT(icon->x, icon->target_x) << "on its way back";
  // Asks for the icon anew, since the local pointer is no longer valid once it has gone.
  ASSERT_GE(frames_until(n.m.game, [&] { return n.icon() == nullptr; }, 200), 0);
  // The icon's end hands its pause to the controller's alarm, which was stopped meanwhile. One
  // frame of slack allows for the alarm having counted down once already.
  EXPECT_GE(n.control()->alarm[1], 8 * 60 - 1);
  EXPECT_LE(n.control()->alarm[1], 8 * 60);
  // After the pause it checks again and shows the next icon.
  EXPECT_GE(frames_until(n.m.game, [&] { return n.icon() != nullptr; }, 8 * 60 + 2), 8 * 60 - 2);
}

TEST(IpromoNew, ATapOpensTheLinkAndTheIconStaysUnlessAnAdOrANoticeIsUp) {
  struct Case {
    const char* what;
    bool as_ad, notice, opens;
  } cases[] = {
      {"plain", false, false, true},
      {"as an ad", true, false, false},
      {"no internet notice", false, true, false},
  };
  // The link opens when the promo is not an ad and no notice is up; either one alone blocks the
  // tap.
  for (const Case& c : cases) {
    NewMenu n(paint(c.as_ad));
    ASSERT_GT(n.ready_and_wait(), 0) << c.what;
    // The icon moves while it flies in, so it is given time to settle before its position is used
    // for the press.
    n.m.game.step(80);
    // Created after the icon is up, so that it is the tap that meets the notice and not the
    // controller's check.
    if (c.notice) n.e.create<no_internet>(512, 288, -1000);
    ipromo_new* icon = n.icon();
    n.m.game.press_room(0, icon->x, icon->y);
    // A frame between press and release lets the game see them as two separate events.
    n.m.game.step();
    n.m.game.release_room(0, icon->x, icon->y);
    n.m.game.step();
    EXPECT_EQ(plat::opened_urls().size(), c.opens ? 1u : 0u) << c.what;
    if (c.opens) EXPECT_EQ(plat::opened_urls()[0], kLink);
    EXPECT_NE(n.icon(), nullptr) << c.what;
  }
}

TEST(IpromoNew, AnInvalidPromoFadesAtItsTestAndEmptyPromoGoesAtOnce) {
  {
    plat::PromoEntry long_shown = paint();
    // Shown for 30 s, so that the normal flight out cannot come before the test of validity at 5
    // s.
    long_shown.display_s = 30;
    NewMenu n(long_shown);
    ASSERT_GT(n.ready_and_wait(), 0);
    // Turns invalid after the icon is up; before that, the controller would not have created it.
    service(n.e).set_icon_promo(long_shown, false);
    ipromo_new* icon = n.icon();
    ASSERT_GT(icon->alarm[2], 5 * 60 - 3);
    // Stops one frame short of the alarm, to show that the icon does not notice the change
    // earlier.
    n.m.game.step(icon->alarm[2] - 1);
    EXPECT_FALSE(icon->destroy) << "tested at 5 s, not before";
    n.m.game.step(1);
    EXPECT_TRUE(icon->destroy);
    EXPECT_EQ(icon->alarm[2], 10 * 60);
    // The fade takes about 10 frames, and then the entry's own pause of 8 s applies.
    const int gone = frames_until(n.m.game, [&] { return n.icon() == nullptr; }, 30);
    EXPECT_GE(gone, 9);
    EXPECT_LE(gone, 11);
    EXPECT_GE(n.control()->alarm[1], 8 * 60 - 1);
  }
  {
    NewMenu n(std::nullopt);
    service(n.e).answer("IPromo");
    // The icon never outlasts its creation, so the sign to wait for is the alarm: a pause of 600
    // frames is longer than the check interval.
    ASSERT_GE(frames_until(n.m.game, [&] { return n.control()->alarm[1] > ipromo_control::kCheck; }, 200), 0);
    EXPECT_EQ(n.icon(), nullptr) << "removed in its own creation";
    EXPECT_EQ(n.control()->alarm[1], 10 * 60) << "the default pause";
  }
}

TEST(IpromoNew, RoomEndRemovesTheIconAndItsImage) {
  NewMenu n;
  ASSERT_GT(n.ready_and_wait(), 0);
  // The number is kept because the icon is gone when the image is looked up again.
  const int image = n.icon()->spr_asset;
  ASSERT_TRUE(n.e.gfx().image_exists(image));
  // The gear is what set_icon gives for a missing file, so this shows that the icon has an image
  // of its own to remove.
  ASSERT_NE(image, n.e.gfx().gear());
  n.m.revisit();
  EXPECT_FALSE(n.e.gfx().image_exists(image));
  EXPECT_EQ(n.icon(), nullptr);
  // A new controller for the new visit, checking 1 s after the room start.
  EXPECT_GT(n.control()->alarm[1], 0);
  EXPECT_LE(n.control()->alarm[1], 60);
}

// --- The old menu ---

struct OldMenu {
  // entry is held by reference and read during the construction of m, as in NewMenu.
  explicit OldMenu(std::optional<plat::PromoEntry> entry = paint())
      : m(boot(), [&](menu::MenuGame& g) { deterministic(g.e, entry); }), e(m.e) {}
  static menu::Boot boot() {
    menu::Boot b;
    b.settings = kSeen;
    return b;
  }
  ipromo_control_old* control() { return e.first<ipromo_control_old>(); }
  ipromo_flag_btn* tab() { return e.first<ipromo_flag_btn>(); }
  ipromo_old* icon() { return e.first<ipromo_old>(); }
  // Waits for the tab, which appears together with its icon; ipromo_new belongs to the other menu.
  int ready_and_wait(int max = 400) {
    service(e).answer("IPromo");
    return frames_until(m.game, [&] { return tab() != nullptr; }, max);
  }
  // At rest the tab's x is the view's left edge, so 32 to the right of it is on the screen. The
  // position is read at the time of the tap and also fits a tab that is out.
  void tap_tab() { m.tap(tab()->x + 32, tab()->y); }
  menu::MenuGame m;
  plat::Engine& e;
};

TEST(IpromoOld, TheTabSlidesInChimesAndBobsAgainAfterEachBob) {
  OldMenu o;
  plat::Engine& e = o.e;
  ASSERT_EQ(o.ready_and_wait(), 120);
  ipromo_flag_btn* tab = o.tab();
  ipromo_old* icon = o.icon();
  ASSERT_NE(icon, nullptr);
  const double vx = view_globals().view_x;
  EXPECT_DOUBLE_EQ(tab->xstart, vx - 100);
  EXPECT_DOUBLE_EQ(tab->y, e.room()->height / 2.0);
  EXPECT_EQ(tab->depth, -999);
  EXPECT_EQ(icon->depth, -998);
  // The scale is set from the image's size, so the touch side comes to 130 for a picture of any
  // size.
  EXPECT_DOUBLE_EQ(icon->image_xscale * icon->touch_side(), 130);
  EXPECT_EQ(icon->spr_asset != e.gfx().gear(), true) << "the promo's icon";

  // Both conditions are needed, as the tab may touch the end point while its path is still
  // running.
  const int arrive = frames_until(o.m.game, [&] { return tab->x == vx && !plat::path_following(*tab); }, 60);
  EXPECT_GE(arrive, 9);
  EXPECT_LE(arrive, 12);
  EXPECT_DOUBLE_EQ(icon->x, vx - 67);
  const int notify = sound_named("snd_notify");
  EXPECT_EQ(tab->alarm[10], 30);
  // Splits the 30 frames into 29 and 1, so the chime is pinned to the very frame in which the
  // alarm fires.
  o.m.game.step(29);
  EXPECT_FALSE(game_audio().is_playing(notify)) << "not a frame early";
  o.m.game.step(1);
  EXPECT_TRUE(game_audio().is_playing(notify));
  // pos is 0 or more during a bob and negative at rest. The offset is negative upwards and returns
  // to 0 at the end.
  EXPECT_GE(tab->pos, 0);
  o.m.game.step(17);
  EXPECT_LT(tab->offset, -10) << "up at the middle of the bob";
  ASSERT_GE(frames_until(o.m.game, [&] { return tab->pos < 0; }, 40), 0);
  // The next bob is due 420 frames, or 7 s, after this one ends.
  EXPECT_EQ(tab->alarm[10], 7 * 60);
  EXPECT_DOUBLE_EQ(tab->offset, 0);
  o.m.game.step(7 * 60);
  EXPECT_GE(tab->pos, 0) << "bobbing again";
}

TEST(IpromoOld, TheFirstTapOnlySlidesOutThenATapOpensAndRemovesBoth) {
  OldMenu o;
  ASSERT_GT(o.ready_and_wait(), 0);
  const double vx = view_globals().view_x;
  o.m.game.step(20);
  o.tap_tab();
  EXPECT_TRUE(plat::opened_urls().empty());
  // to_show is false while the tab is out: it says that the next move is the one back.
  EXPECT_FALSE(o.tab()->to_show);
  o.m.game.step(12);
  EXPECT_DOUBLE_EQ(o.tab()->x, vx + 130);
  // The tab went 130 to the right and the icon stayed 67 to its left, hence 130 - 67 = 63.
  EXPECT_DOUBLE_EQ(o.icon()->x, vx + 63);
  // Back after 4 s.
  ASSERT_GE(frames_until(o.m.game, [&] { return o.tab()->to_show; }, 4 * 60 + 20), 4 * 60 - 15);
  EXPECT_DOUBLE_EQ(o.tab()->x, vx);
  EXPECT_TRUE(plat::opened_urls().empty());

  // Out again, then a tap while it is out.
  o.tap_tab();
  // The tab has to be fully out; a tap on it at rest would just slide it.
  o.m.game.step(12);
  o.tap_tab();
  ASSERT_EQ(plat::opened_urls().size(), 1u);
  EXPECT_EQ(plat::opened_urls()[0], kLink);
  EXPECT_EQ(o.tab(), nullptr);
  EXPECT_EQ(o.icon(), nullptr);
  // After an opened link the controller waits 2 s, not the entry's pause of 8 s.
  EXPECT_GE(o.control()->alarm[1], 2 * 60 - 2) << "set in the press frame, two timer phases ago";
  EXPECT_LE(o.control()->alarm[1], 2 * 60);
}

TEST(IpromoOld, ATapOnTheIconOpensItUnlessAnAd) {
  for (bool as_ad : {false, true}) {
    OldMenu o(paint(as_ad));
    ASSERT_GT(o.ready_and_wait(), 0);
    o.m.game.step(20);
    // The icon rests left of the view's edge, so the tab must slide out before the icon can be
    // tapped.
    o.tap_tab();
    o.m.game.step(12);
    o.m.tap(o.icon()->x, o.icon()->y);
    EXPECT_EQ(plat::opened_urls().size(), as_ad ? 0u : 1u);
    // An opened promo takes its icon away, while a tap on an ad changes nothing.
    EXPECT_EQ(o.icon() == nullptr, !as_ad);
  }
}

TEST(IpromoOld, NoTabWhileAStaticPromoPanelIsUpAndEmptyPromoWaitsThePause) {
  {
    OldMenu o;
    // Any existing panel counts, so one created by hand is enough to hold the tab back.
    o.e.create<static_promo_panel>(0, 0, 0);
    service(o.e).answer("IPromo");
    o.m.game.step(800);
    EXPECT_EQ(o.tab(), nullptr);
    EXPECT_GT(o.control()->alarm[1], 0) << "still checking";
    o.e.destroy_all<static_promo_panel>();
    // 310 frames cover one check interval of 5 s and a little slack.
    EXPECT_GE(frames_until(o.m.game, [&] { return o.tab() != nullptr; }, 310), 0);
  }
  {
    OldMenu o(std::nullopt);
    service(o.e).answer("IPromo");
    // As in the new menu, the long pause is the trace left by an icon that removed itself; 600
    // frames are the default 10 s.
    ASSERT_GE(frames_until(o.m.game, [&] { return o.control()->alarm[1] > ipromo_control::kCheck; }, 200), 0);
    EXPECT_EQ(o.icon(), nullptr);
    EXPECT_EQ(o.tab(), nullptr) << "the icon's removal takes the tab";
    EXPECT_EQ(o.control()->alarm[1], 10 * 60);
  }
}

// --- set_icon ---

class skeleton_user : public plat::Instance {
  // Has no behaviour of its own; it just carries a sprite, so that set_icon has a skeleton to work
  // on.
  OBJECT(skeleton_user, plat::Instance)
};

TEST(IpromoSetIcon, MissingDamagedAndGoodFiles) {
  test::TestGame game(test::bare_options());
  plat::Engine& e = game.engine();
  e.define_room("room_t");
  game.start("room_t");
  skeleton_user* u = e.create<skeleton_user>(0, 0, 0);
  u->sprite_index = e.gfx().find_image("spr_ipromo_new");
  ASSERT_GE(u->sprite_index, 0);
  // Fetched once and kept: the later checks look at the icon slot of this same state.
  plat::SkeletonState* s = plat::skeletons().state(*u);
  ASSERT_NE(s, nullptr);

  // A missing file gives the gear and leaves the slot alone, and the log line about an existing
  // file is not written.
  EXPECT_EQ(set_icon(*u, game.data_dir() + "/missing.png"), e.gfx().gear());
  EXPECT_FALSE(game.has_debug_line("Ipromo: File icon exists"));
  EXPECT_EQ(s->slot_image("icon"), nullptr);

  // Begins like a PNG but cannot be decoded, so the file is found and the loading fails with -1.
  // That differs from the gear given for a missing file.
  game.write_file("damaged.png", "\x89PNG broken");
  EXPECT_EQ(set_icon(*u, game.data_dir() + "/damaged.png"), -1);
  EXPECT_TRUE(game.has_debug_line("Ipromo: File icon exists"));
  EXPECT_TRUE(game.has_debug_line("Ipromo: Sprite icon NOT loaded"));
  EXPECT_EQ(s->slot_image("icon"), nullptr);

  game.write_file("good.png", promo_test::small_png());
  const int image = set_icon(*u, game.data_dir() + "/good.png");
  EXPECT_GT(image, 0);
  EXPECT_NE(image, e.gfx().gear());
  EXPECT_TRUE(game.has_debug_line("Ipromo: Sprite icon loaded"));
  const plat::ImageAttachment* a = s->slot_image("icon");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "c_icon");
  EXPECT_EQ(a->image, image);
  // The image is scaled to a width of 145: for the picture 64 wide that is 145 / 64, about 2.27.
  // The same scale is used for the height, which keeps the proportions.
  EXPECT_DOUBLE_EQ(a->xscale * e.gfx().image_width(image), 145);
  EXPECT_DOUBLE_EQ(a->yscale, a->xscale);
}

}  // namespace
