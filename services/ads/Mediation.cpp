/*
 * Runs the banner and the interstitial as two loops of timers and SDK answers. A banner load
 * answer arms timer 3, which anchors the banner for the current room and raises event 1. For an
 * interstitial, a requester stores cb_obj and cb_ev, then raises event 10. The SDK's answer
 * reaches inter_answer through on_async, and once the ad is off screen ad_gone calls the requester
 * and resumes the audio. on_step watches for the ad going away and for answers that never come.
 */
#include "services/ads/Mediation.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_sdk.h"
#include "platform/ads/rate_prompt.h"
#include "platform/device/device.h"
#include "platform/runtime/settings.h"
#include "services/analytics/analytics.h"
#include "services/ads/inter_transition.h"
#include "services/ads/win_end.h"
#include "services/analytics/send_event.h"
#include "shell/services_globals.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

namespace {

constexpr const char* kFolder = "ads_counter";
constexpr const char* kTransitionRoom = "rm_universal_inter";
constexpr int kMinuteFrames = 60 * plat::kFps;

plat::AdSdk& sdk() { return plat::eng().global<plat::AdSdk>(); }
bool ads_on() { return services_globals().ad != 0; }
// Rounds to whole frames but gives at least 1, so a timeout of zero still arms the alarm. At 60
// frames a second 2.5 becomes 150.
int seconds(double s) { return std::max(1, static_cast<int>(std::lround(s * plat::kFps))); }

// A mode-0 transition waits in rm_universal_inter: the banner stays away until it is back.
bool transition_waiting() {
  const inter_transition* t = plat::eng().first<inter_transition>();
  return t && t->mode == 0;
}

}  // namespace

MediationLists& mediation_lists() { return plat::eng().global<MediationLists>(); }

bool room_in(const std::vector<std::string>& list, const std::string& room) {
  return std::find(list.begin(), list.end(), room) != list.end();
}

void Mediation::on_create() {
  persistent = true;
  MediationLists& lists = mediation_lists();
  // The lists are global and outlive this instance, so a second creation would append the rooms
  // twice without the clear.
  lists.ads_list.clear();
  for (int g = 1; g <= 14; ++g) lists.ads_list.push_back("room_g" + std::to_string(g));
  lists.ads_list.push_back("room_galery");
  lists.no_inter_list = {"rm_qb_promo",   "room_pc_new",   "room_roadmap", "room_menu_new",
                         "room_menu_old", "room_galery",   "room_start",   "room_language"};

  // No interstitial can be shown until timer 10 has set time_inter and a load answer has set
  // int_load.
  time_inter = false;
  int_load = false;
  block_inter_due_to_voice = false;
  cb_obj = plat::kNoInstance;
  cb_ev = -1;
  xx_pad = yy_pad = 0;
  inter_count = banner_count = banner_show_count = banner_change_count = 0;

  // The key and tokens are settings of the build, never part of the code.
  const plat::Settings& s = plat::eng().global<plat::Settings>();
  sdk().start(s.text("ads", "app_key"), 0, s.text("ads", "token1"), s.text("ads", "token2"), "");

  alarm[1] = kFirstBanner;
  alarm[5] = kFirstInterLoad;
  alarm[10] = seconds(services_globals().first_inter_timeout);

  // Read once after the SDK start; both the placement and the frame are computed from these sizes.
  b_width = sdk().banner_width();
  b_height = sdk().banner_height();
}

void Mediation::on_timer(int n) {
  switch (n) {
    case 0:
      plat::eng().global<plat::RatePrompt>().open();
      break;
    case 1:
      sdk().add_banner("");
      break;
    case 2:
      block_inter_due_to_voice = false;
      break;
    case 3:
      if (!ads_on()) return;
      // With no banner loaded, a new request goes out on the next frame, unless timer 1 is already
      // counting towards a retry. The load answer arms timer 3 again, so nothing has to poll here.
      if (sdk().banner_loaded() != 1) {
        if (alarm[1] <= 0) alarm[1] = 1;
        return;
      }
      set_banner_position(plat::eng().room_name());
      break;
    case 5:
      // Several paths arm this timer, so a loaded interstitial must not be requested again.
      if (!int_load) sdk().load_interstitial();
      break;
    case 10:
      time_inter = true;
      sd("time_inter = true");
      break;
    default:
      break;
  }
}

void Mediation::on_step() {
  // The equality test sets the flag once, at the wait itself. inter_asked_ stays true after it, so
  // the audio can be back while a late answer is still awaited.
  if (inter_asked_) {
    ++inter_asked_frames_;
    // A silent SDK keeps the ad logic waiting, not the sound: it comes back after the
    // wait that win_end gives the SDK (once no ad is on screen).
    if (inter_asked_frames_ == win_end::kAnswerWait && audio_paused_) resume_when_gone_ = true;
    // At 60 frames a second this is 5400 frames. A lost answer takes the path of a real one, so
    // the interval and the reload start again, but no "after_inter" is reported.
    if (inter_asked_frames_ >= kLostAnswerFrames) {
      sd("Mediation: interstitial answer lost");
      inter_answer("lost");
    }
  }
  // The answer can come while the ad is still up, so its end is looked for on every step.
  if ((after_ad_ || resume_when_gone_) && !sdk().interstitial_up()) ad_gone();
  if (!sdk().banner_on_display()) return;
  ++banner_show_count;
  // Counts frames on display over the whole run, not per banner: at 60 frames a second, frame 7200
  // reports 2 minutes.
  if (banner_show_count % kMinuteFrames == 0) {
    send_event(kFolder, "banner_show_time", banner_show_count / kMinuteFrames);
    send_event(kFolder, "banner_show_time", "tick");
  }
}

void Mediation::on_user_event(int n) {
  if (n == 0) {
    // Asked before the hide, which would make the answer false. The hide itself is sent in either
    // case.
    if (sdk().banner_on_display()) {
      send_event(kFolder, "after_banner", banner_count);
      send_event(kFolder, "after_banner", "tick");
    }
    sdk().hide_banner();
  } else if (n == 1) {
    if (transition_waiting()) return;
    sdk().show_banner();
    // A move between two banner rooms passes here too, so banner_count grows with each placement
    // and not only with each new banner.
    if (sdk().banner_loaded() == 1) {
      ++banner_count;
      send_event(kFolder, "before_banner", banner_count);
      send_event(kFolder, "before_banner", "tick");
    }
  } else if (n == 10) {
    // One interstitial at a time: a show asked and not answered yet holds every other.
    if (!ads_on() || !time_inter || inter_asked_) return;
    if (int_load) {
      // A stale load answer: nothing is shown, so nothing is paused or awaited.
      if (!sdk().show_interstitial("")) {
        sd("Mediation: the ad SDK did not show the interstitial");
        // time_inter stays true, so the next ask may show an ad as soon as the reload has
        // succeeded.
        int_load = false;
        alarm[5] = kInterReload;
        return;
      }
      game_audio().pause_all();
      audio_paused_ = true;
      inter_asked_ = true;
      inter_asked_frames_ = 0;
      ++inter_count;
      const double timeout = services_globals().inter_timeout;
      send_event(kFolder, "before_inter", inter_count);
      // Until remote_init is set, an extra "default" goes in front of the timeout.
      if (shell_globals().remote_init) {
        send_event(kFolder, "before_inter", "tick", timeout);
      } else {
        send_event(kFolder, "before_inter", "tick", "default", timeout);
      }
    } else {
      send_event(kFolder, "no_fill", "inter");
      alarm[5] = kInterReload;
    }
  }
}

// The registration is taken and cleared before the call, so an answer is delivered once and the
// requester's event may register anew. The requester may have been destroyed meanwhile, hence the
// find. Its alarm 0 is cancelled first: requesters must keep their fallback wait there.
void Mediation::call_back() {
  plat::Engine& e = plat::eng();
  const plat::InstId obj = cb_obj;
  const int ev = cb_ev;
  cb_obj = plat::kNoInstance;
  cb_ev = -1;
  plat::Instance* requester = e.find(obj);
  if (!requester || ev < 0) return;
  requester->alarm[0] = -1;
  requester->user_event(ev);
}

// Both flags are cleared before the callback, so on_step does not come here again for the same ad.
// With only resume_when_gone_ set, the audio comes back and the requester is not called. The audio
// is touched only if it is still paused, since the silence path may have resumed it already.
void Mediation::ad_gone() {
  const bool call = after_ad_;
  after_ad_ = resume_when_gone_ = false;
  if (call) call_back();
  if (audio_paused_) game_audio().resume_all();
  audio_paused_ = false;
}

// Runs for "show" and again for "close" of the same ad. The second run finds the callback already
// cleared if the first was delivered, and starts the interval afresh, so the pause between ads
// counts from the last answer.
void Mediation::inter_answer(const std::string& action) {
  inter_asked_ = false;
  // The game and its sound stay stopped behind an ad on screen: the requester (its
  // fallback cancelled now) and the audio go on once the ad has gone.
  after_ad_ = true;
  if (sdk().interstitial_up()) {
    // Otherwise the requester's short wait could run out and move the game on behind the ad.
    if (plat::Instance* r = plat::eng().find(cb_obj)) r->alarm[0] = -1;
  } else {
    ad_gone();
  }
  time_inter = false;
  alarm[5] = kInterReload;
  const double timeout = services_globals().inter_timeout;
  alarm[10] = seconds(timeout);
  sd("Setting time_inter alarm to " + plat::num_text(timeout) + "sec in '" + action + "' event");
  // The loaded ad is used up; timer 5 loads only while this is false.
  int_load = false;
  // Reported on "close" alone, so an ad that also answered "show" is not counted twice.
  if (action == "close") {
    send_event(kFolder, "after_inter", inter_count);
    send_event(kFolder, "after_inter", "tick");
  }
}

void Mediation::on_async(const plat::AsyncEvent& ev) {
  // Events of other senders come through the same handler and are dropped by their id.
  if (!ev.has_map || plat::map_text(ev.map, "id") != plat::AdSdk::kId) return;
  plat::Engine& e = plat::eng();
  const std::string type = plat::map_text(ev.map, "type");
  const std::string action = plat::map_text(ev.map, "action");
  const bool loaded = plat::map_number(ev.map, "sta") == 1;
  if (type == "inter") {
    if (action == "load") {
      int_load = loaded;
      if (!loaded) {
        // A failed load counts as "no_fill" only with a network and in a room that could lead to
        // an interstitial. The retry is armed in every case.
        if (plat::network_connected() && !room_in(mediation_lists().no_inter_list, e.room_name())) {
          send_event(kFolder, "no_fill", "inter");
        }
        alarm[5] = kInterRetry;
      }
    } else if (action == "close" || action == "show") {
      inter_answer(action);
    }
  } else if (type == "banner") {
    if (action != "load") return;
    if (!loaded) {
      alarm[1] = kBannerRetry;
      if (plat::network_connected() && room_in(mediation_lists().ads_list, e.room_name())) {
        send_event(kFolder, "no_fill", "banner");
      }
    } else {
      // Timer 3 places the banner for the room current at that time, which may differ from the
      // room where it was requested.
      alarm[3] = kBannerAfterLoad;
    }
  } else if (type == "ad_info") {
    if (plat::map_text(ev.map, "ad_format") != "banner") return;
    ++banner_change_count;
    send_event(kFolder, "show_banner", banner_change_count);
    send_event(kFolder, "show_banner", "tick");
  }
}

void Mediation::on_room_start() {
  plat::Engine& e = plat::eng();
  const ServicesGlobals& g = services_globals();
  const std::string room = e.room_name();
  // room_pre was written by on_room_end. Counter values 3, 6 and 9 open the prompt, and so would
  // 0.
  if (room == g.main_menu_room && g.room_pre == "room_start") {
    const analytics* a = e.first<analytics>();
    if (a && std::fmod(a->session_counter, 3) == 0) alarm[0] = kRatePromptDelay;
  }
  const MediationLists& lists = mediation_lists();
  // Coming from a banner room, on_room_end has already moved the banner, so only an entry from
  // elsewhere needs the timer.
  if (room_in(lists.ads_list, g.room_pre)) return;
  if (!room_in(lists.ads_list, room)) return;
  alarm[3] = kBannerAfterEntry;
}

void Mediation::on_room_end() {
  ServicesGlobals& g = services_globals();
  const std::string left = plat::eng().room_name();
  const std::string& next = shell_globals().room_next_;
  g.room_pre = left;
  const MediationLists& lists = mediation_lists();
  // Must run before room_next_ changes again: it tells a return to the menu from any other exit.
  if (!room_in(lists.no_inter_list, left) && next == g.main_menu_room) user_event(10);
  // Between two banner rooms, such as room_g1 and room_g10, the banner is moved without being
  // hidden. Any other change hides it.
  if (room_in(lists.ads_list, next) && room_in(lists.ads_list, left)) {
    if (ads_on()) set_banner_position(next);
  } else {
    user_event(0);
  }
}

// Example: on a 1080 x 1920 display with a 320 x 50 banner, room_g10 gives xx_pad 540 - 160 = 380,
// room_g6 gives 760, and the bottom anchor gives yy_pad 1870. The origin must match the SDK's
// anchor, because the frame is drawn from it.
void Mediation::set_banner_position(const std::string& room) {
  if (transition_waiting()) return;
  const plat::Engine& e = plat::eng();
  const double dw = e.display_w(), dh = e.display_h();
  int h = 0, v = plat::AdSdk::kBottom;
  if (room == "room_g10") {
    h = plat::AdSdk::kCentre;
    xx_pad = dw / 2 - b_width / 2;
  } else if (room == "room_g6") {
    h = plat::AdSdk::kRight;
    xx_pad = dw - b_width;
  } else if (room == "room_galery") {
    h = plat::AdSdk::kRight;
    v = plat::AdSdk::kTop;
    xx_pad = dw - b_width;
  } else if (room_in(mediation_lists().ads_list, room)) {
    h = plat::AdSdk::kLeft;
    xx_pad = 0;
  } else {
    return;
  }
  yy_pad = v == plat::AdSdk::kTop ? 0 : dh - b_height;
  sdk().set_banner_anchor(h, v);
  // Raised after the anchor is set, so the banner is shown at its new place.
  user_event(1);
}

void Mediation::clear_callback() {
  cb_obj = plat::kNoInstance;
  cb_ev = -1;
}

// Does nothing unless the audio is paused for an ad. If an ad is still up, on_step finishes the
// job once it has gone.
void Mediation::resume_after_silence() {
  if (!audio_paused_) return;
  resume_when_gone_ = true;
  if (!sdk().interstitial_up()) ad_gone();
}

void Mediation::on_draw_gui_end() {
  if (sdk().banner_on_display()) draw_banner_frame();
}

void Mediation::draw_banner_frame() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  // Worked out in display pixels and drawn in screen-layer units, which is the same
  // picture as sizing the layer to the display for this drawing.
  const double sx = e.display_w() > 0 ? e.gui_w() / e.display_w() : 1;
  const double sy = e.display_h() > 0 ? e.gui_h() / e.display_h() : 1;
  // The border scales with the banner: 320 pixels wide gives a border of 1 and a band of 5, 640
  // gives 2 and 10.
  const double h = b_width / 320, s = 5 * b_width / 320, half = s / 2;
  const double l = xx_pad - h, t = yy_pad - h, r = xx_pad + b_width + h, b = yy_pad + b_height + h;
  const double ol = xx_pad, ot = yy_pad, orr = xx_pad + b_width, ob = yy_pad + b_height;

  auto vtx = [&](double x, double y, double alpha) {
    plat::Vertex v;
    v.x = static_cast<float>(x * sx);
    v.y = static_cast<float>(y * sy);
    v.colour = kFrameColour;
    v.alpha = static_cast<float>(alpha);
    return v;
  };
  const plat::Vertex tl = vtx(l, t, 1), tr = vtx(r, t, 1), bl = vtx(l, b, 1), br = vtx(r, b, 1);
  // The soft band's outer outline, clockwise from the top right; each point pairs with
  // the inner corner it fans from.
  const plat::Vertex outer[8] = {vtx(orr + half, ot - s, 0.2), vtx(orr + s, ot - half, 0.2),
                                 vtx(orr + s, ob + half, 0.2), vtx(orr + half, ob + s, 0.2),
                                 vtx(ol - half, ob + s, 0.2),  vtx(ol - s, ob + half, 0.2),
                                 vtx(ol - s, ot - half, 0.2),  vtx(ol - half, ot - s, 0.2)};
  // Each corner appears twice, so its two outer points form a triangle with it and the band's
  // corners come out bevelled. Alpha falls from 1 inside to 0.2 outside.
  const plat::Vertex inner[8] = {tr, tr, br, br, bl, bl, tl, tl};

  // One strip: the grown rectangle, degenerate joins, then the band around it.
  std::vector<plat::Vertex> strip = {tl, tr, bl, br, br, tr};
  for (int k = 0; k < 8; ++k) {
    strip.push_back(inner[k]);
    strip.push_back(outer[k]);
  }
  // Repeating the first pair closes the ring along the top edge. The strip has 6 + 16 + 2 = 24
  // vertices.
  strip.push_back(tr);
  strip.push_back(outer[0]);
  g.draw_primitive(plat::Prim::TriangleStrip, strip);
}
