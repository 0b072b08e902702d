/*
 * Opens a picture from its stored tints, watches how much of it is painted, and writes it back as
 * tints and as an image. Creation makes one `parts` object for each frame of the region set, all
 * at the picture's position, and those objects hold the colours from then on: counting, saving and
 * rendering walk them. Timer 0 repeats until enough regions are tapped, then hands over to timer
 * 1. Saving runs inside a region's press, after its tint has changed.
 */
#include "colour_games/g5/picture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "colour_games/g5/btn_next.h"
#include "colour_games/g5/g5_globals.h"
#include "colour_games/g5/parts.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kLeftOfCentre = 70;
constexpr double kAdLift = 55;
constexpr int kHintDelay = 10 * 60;
constexpr double kShare = 0.7;  // of the regions, tapped in this visit, for the next button
constexpr int kPraises = 10;

std::string key(int region) { return "col" + std::to_string(region); }

}  // namespace

// The whole text must be a number, where `strtod` alone would read "12abc" as 12. "255.000" and
// "255 " give 255; "", "0", "1.5" and "16777216" give white.
int g5_stored_tint(const std::string& text) {
  const char* s = text.c_str();
  char* end = nullptr;
  // `strtod` does not clear `errno` on success, so an ERANGE left by an earlier call would reject
  // a good value.
  errno = 0;
  const double v = std::strtod(s, &end);
  if (end == s || errno == ERANGE || !std::isfinite(v)) return picture::kWhite;
  while (*end == ' ' || *end == '\t') ++end;
  // The range is tested before the cast, since converting a double that does not fit an int is
  // undefined.
  if (*end != '\0' || v != std::floor(v) || v < 1 || v > picture::kWhite) return picture::kWhite;
  return static_cast<int>(v);
}

std::string g5_file(int n, const std::string& ext) { return plat::data_path("col" + std::to_string(n) + ext); }

void picture::on_create() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  const plat::RoomDef* room = e.room();
  const double w = room ? room->width : 1024, h = room ? room->height : 575;
  x = w / 2 - kLeftOfCentre;
  y = h / 2 - (services_globals().ad != 0 ? kAdLift : 0);
  depth = kDepth;
  sprite_index = g.find_image("spr_contours");
  // The box is the whole frame, not its lines: the saved image and the regions
  // share it.
  if (sprite_index != -1) g.set_image_mask(sprite_index, plat::MaskBounds::Whole);
  // Must come before `number()` is used below: the frame of the outline is also the picture's
  // number.
  image_index = shell_globals().col_numb;
  image_speed = 0;
  // Gives a region pressed before any swatch a colour to take.
  g5_globals().currentColor = static_cast<int>(e.rng().irandom_range(0, 11));

  const int n_pic = number();
  sprr = g.find_image("spr_col" + std::to_string(n_pic));
  const int n = sprr == -1 ? 0 : g.image_frames(sprr);
  plat::IniFile ini(g5_file(n_pic, ".ini"));
  for (int i = 0; i < n; ++i) {
    // The last frame is created first: with n = 4 the order is 3, 0, 1, 2. The tint is looked up
    // by region and not by `i`, so this order does not decide who gets which colour.
    const int region = i == 0 ? n - 1 : i - 1;
    const int tint = g5_stored_tint(ini.read_text("main", key(region), ""));
    e.create<parts>(x, y, -1, [&](parts& p) {
      p.sprite_index = sprr;
      p.image_index = region;
      p.image_blend = tint;
    });
  }
  cnt = 0;
  alarm[0] = kCheckEvery;
  hint_globals().help = false;
  if (controller_hand_help* c = e.first<controller_hand_help>()) c->alarm[0] = kHintDelay;
}

plat::Box picture::box() const {
  // Without a mask the box shrinks to the picture's own point, with no width or height.
  if (auto b = plat::mask_box(*this)) return *b;
  return {x, y, x, y};
}

void picture::on_timer(int n) {
  plat::Engine& e = plat::eng();
  if (n == 1) {
    const plat::Box b = box();
    // In a box 385 high this is 15 below the top edge, at the right side.
    e.create<btn_next>(b.right, b.bottom - 370, btn_next::kDepth);
    return;
  }
  if (n != 0) return;
  const int regions = e.count<parts>();
  // Counted afresh at each check. A region painted twice counts once, and tints loaded from the
  // file do not count, so a finished picture must be tapped again to bring the button.
  cnt = 0;
  e.with<parts>([&](parts& p) { cnt += p.tap ? 1 : 0; });
  // The tiny term keeps an exactly met share from failing through rounding. Ten regions need 7
  // taps; twelve need 9, as 0.7 x 12 is 8.4. A picture without regions does not complete.
  if (regions > 0 && cnt + 1e-9 >= kShare * regions) {
    // One praise and one button a visit: the check stops here.
    if (e.exists<btn_next>()) return;
    snd("en_gc_inspiration_" + std::to_string(e.rng().irandom_range(1, kPraises)));
    alarm[1] = kCheckEvery;
    return;
  }
  alarm[0] = kCheckEvery;
}

void picture::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  draw_self();
  const plat::RoomDef* room = e.room();
  const double w = room ? room->width : 1024, h = room ? room->height : 575;
  const int palet = g.find_image("spr_palet");
  if (palet != -1) g.draw_image(palet, 0, w / 2 + 395, h / 2);
  const int frame = g.find_image("spr_coloring_frame");
  if (frame != -1 && sprite_index != -1) {
    const double ow = g.image_width(sprite_index), oh = g.image_height(sprite_index);
    // The frame's corner goes 40 left of and 30 above the outline's, taking the outline as centred
    // on (x, y).
    g.draw_image(frame, 0, x - ow / 2 - 40, y - oh / 2 - 30);
  }
}

void picture::on_room_end() { plat::eng().gfx().flush_textures(); }

void picture::save() {
  plat::Engine& e = plat::eng();
  const int n = number();
  {
    plat::IniFile ini(g5_file(n, ".ini"));
    // Writes the tint of every region, tapped or not, so the file describes the whole picture.
    e.with<parts>([&](parts& p) { ini.write_number("main", key(p.region()), p.image_blend); });
    // A failed write is logged and the image is still attempted.
    if (!ini.close()) e.log().line("colouring book: cannot save " + g5_file(n, ".ini"));
  }
  save_png();
}

// Scans the pixels of all frames, so the result is kept for later taps. The flag is set before the
// checks: a failed lookup is not repeated, the list stays empty, and `render_target` draws whole
// frames instead.
const std::vector<plat::Box>& picture::region_boxes() {
  if (boxes_known_) return boxes_;
  boxes_known_ = true;
  const plat::ImageInfo* info = sprr == -1 ? nullptr : plat::eng().gfx().image_info(sprr);
  if (!info || static_cast<int>(info->solid.size()) != info->frames) return boxes_;
  for (const std::vector<std::uint8_t>& solid : info->solid) {
    // Starts inside out, so the first solid pixel sets all four sides. A frame without one keeps
    // its right side below its left, which `render_target` skips.
    plat::Box b{1e9, 1e9, -1, -1};
    for (int py = 0; py < info->height; ++py) {
      for (int px = 0; px < info->width; ++px) {
        if (!solid[static_cast<size_t>(py) * info->width + px]) continue;
        // Right and bottom lie one past the pixel, so a lone pixel at (3, 7) gives the box 3, 7,
        // 4, 8 and a width of 1.
        b.left = std::min<double>(b.left, px), b.right = std::max<double>(b.right, px + 1);
        b.top = std::min<double>(b.top, py), b.bottom = std::max<double>(b.bottom, py + 1);
      }
    }
    boxes_.push_back(b);
  }
  return boxes_;
}

int picture::render_target() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  if (sprite_index == -1) return -1;
  const int w = g.image_width(sprite_index), h = g.image_height(sprite_index);
  const int target = g.create_target(w, h);
  if (target == -1 || !g.set_target(target)) {
    if (target != -1) g.free_target(target);
    return -1;
  }
  // Alpha 0 leaves whatever no region or line covers transparent in the PNG.
  g.clear(plat::kBlack, 0);
  const plat::Box b = box();
  const std::vector<plat::Box>& parts_of = region_boxes();
  const plat::ImageInfo* regions = sprr == -1 ? nullptr : g.image_info(sprr);
  e.with<parts>([&](parts& p) {
    const int k = p.region();
    if (regions && k >= 0 && k < static_cast<int>(parts_of.size())) {
      // Only the region's solid part: the rest of its frame is clear.
      const plat::Box& r = parts_of[k];
      if (r.right <= r.left) return;
      // Subtracting the box moves the region from room to image coordinates, subtracting the
      // origin finds its frame's corner, and adding `r.left` puts the part back in its place. With
      // p.x - b.left and xorig both 318, a part starting at 100 lands at 100.
      g.draw_image_part(p.sprite_index, k, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        p.x - b.left - regions->xorig + r.left, p.y - b.top - regions->yorig + r.top, 1, 1,
                        p.image_blend, 1);
    } else {
      g.draw_image(p.sprite_index, p.image_index, p.x - b.left, p.y - b.top, 1, 1, 0, p.image_blend, 1);
    }
  });
  // At the outline's own origin, where the regions' frames line up with it.
  const plat::ImageInfo* info = g.image_info(sprite_index);
  g.draw_image(sprite_index, image_index, info ? info->xorig : w / 2.0, info ? info->yorig : h / 2.0);
  g.reset_target();
  return target;
}

void picture::save_png() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  const int target = render_target();
  if (target == -1) return;
  const std::string path = g5_file(number(), ".png");
  if (!g.save_target_png(target, path)) e.log().line("colouring book: cannot save " + path);
  // Reached after a failed save too, so repeated taps do not pile up targets.
  g.free_target(target);
}
