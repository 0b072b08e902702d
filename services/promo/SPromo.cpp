/*
 * Builds the static promo panel once a check after room start finds its conditions met. Creation
 * starts the service, the service's async answer sets `initialize`, and the timer hands over to
 * custom event 1 for the build. That event tests none of the conditions itself, so code raising it
 * directly bypasses them.
 */
#include "services/promo/SPromo.h"

#include <algorithm>
#include <cmath>

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "platform/services/promo.h"
#include "services/promo/ipromo_old.h"
#include "services/promo/ipromo_util.h"
#include "services/promo/spromo_flag.h"
#include "services/promo/static_promo_btn.h"
#include "services/promo/static_promo_panel.h"
#include "shell/services_globals.h"
#include "shell/view/setup_view.h"

void SPromo::on_create() {
  persistent = true;
  // Cleared before the service starts, so the check stays shut until an answer comes.
  initialize = false;
  promo_service().spromo_start(0);
}

void SPromo::on_async(const plat::AsyncEvent& ev) {
  if (ev.kind == plat::Promo::kAsyncKind && ev.has_map && plat::map_text(ev.map, "id") == "SPromo") initialize = true;
}

void SPromo::on_room_start() { alarm[0] = 60; }

void SPromo::on_timer(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  plat::Promo& p = promo_service();
  const bool menu = std::find(room_list.begin(), room_list.end(), e.room_name()) != room_list.end();
  if (!menu || e.exists<spromo_flag>() || e.exists<static_promo_panel>() || e.exists<static_promo_btn>() ||
      e.exists<ipromo_old>() || !initialize || services_globals().ad == 0 || !plat::network_connected() ||
      p.ipromo_valid() || p.spromo_valid_count() <= 0) {
    return;
  }
  user_event(1);
}

void SPromo::on_user_event(int n) {
  if (n != 1) return;
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  plat::Promo& p = promo_service();
  // The panel needs its icon count before the icons exist, so the entries are walked twice: once
  // to count, once to read. With 3 asks and one kNone, count is 2.
  const int asks = p.spromo_valid_count();
  int count = 0;
  for (int i = 0; i < asks; ++i) count += p.spromo_next() != plat::Promo::kNone;
  const double vx = view_globals().view_x;
  e.create<spromo_flag>(vx, 288, -10);
  static_promo_panel* panel = e.create<static_promo_panel>(vx - 65, 288, -10);
  panel->func_init(count, 0.3);
  for (int i = 0; i < count; ++i) {
    if (p.spromo_next() == plat::Promo::kNone) break;
    const std::string link = p.spromo_link();
    const std::string path = p.spromo_icon_path();
    int image = g.load_image(path, 1, false, false, 0, 0);
    // An entry whose icon fails to load still gets its button, showing the gear image, so the
    // panel holds as many icons as it was sized for.
    if (image == g.gear() || !g.image_exists(image)) {
      e.log().line("SPromo: icon NOT loaded " + path);
      image = g.gear();
    } else {
      // Centres the origin on a whole pixel: a width of 145 gives 72.
      g.set_image_origin(image, std::floor(g.image_width(image) / 2.0), std::floor(g.image_height(image) / 2.0));
    }
    panel->func_create_icon(link, plat::Promo::store_id(link), i, image);
  }
}
