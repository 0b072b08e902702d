/*
 * Loads promo icons, fits them into a skeleton slot and starts two-point paths for the promo
 * objects. Loading reports a missing file and a failed load differently, and set_icon passes that
 * result on so its caller knows whether it holds an image to delete.
 */
#include "services/promo/ipromo_util.h"

#include "platform/files/files.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "platform/services/promo.h"
#include "platform/skeleton/skeleton_library.h"

namespace {
constexpr double kIconWidth = 145;
}

plat::Promo& promo_service() { return plat::eng().global<plat::Promo>(); }

int load_promo_icon(const std::string& path) {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  // A missing file yields the gear image, so callers must compare with gear() before changing or
  // deleting what they get.
  if (path.empty() || !plat::file_exists(path)) return g.gear();
  e.log().line("Ipromo: File icon exists");
  const int image = g.load_image(path, 1, true, true, 0, 0);
  if (image != g.gear() && g.image_exists(image)) {
    e.log().line("Ipromo: Sprite icon loaded");
    return image;
  }
  e.log().line("Ipromo: Sprite icon NOT loaded");
  return -1;
}

int set_icon(plat::Instance& caller, const std::string& path) {
  const int image = load_promo_icon(path);
  plat::Graphics& g = plat::eng().gfx();
  // Without a loaded icon the slot keeps what it has.
  if (image < 0 || image == g.gear()) return image;
  const double w = g.image_width(image), h = g.image_height(image);
  // A 290 px wide icon gets scale 0.5, and its height shrinks by the same factor. Zero width falls
  // back to 1 to avoid dividing by zero.
  const double scale = w > 0 ? kIconWidth / w : 1;
  if (plat::SkeletonState* s = plat::skeletons().state(caller)) {
    // Half the width and height put the attachment's origin at the icon's centre.
    s->set_slot_image("icon", plat::SkeletonLibrary::image_attachment(g, "c_icon", image, w / 2, h / 2, scale, scale));
  }
  return image;
}

int to_path(plat::Instance& caller, double x1, double y1, double x2, double y2, double speed, int end_action,
            bool start) {
  (void)end_action;  // 0: stop at the end
  const int path = plat::path_add();
  if (plat::Path* p = plat::path_get(path)) {
    p->add_point(x1, y1, 100);
    p->add_point(x2, y2, 100);
  }
  // The path id is returned whether or not it was started, and the caller owns it either way.
  if (start) plat::path_start(caller, path, speed);
  return path;
}

std::string promo_placeholder_link() {
  return plat::eng().global<plat::Settings>().text("promo", "placeholder_link", "");
}
