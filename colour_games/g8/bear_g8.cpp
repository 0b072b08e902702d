/*
 * Drives the bear by its animation ends: it begins in "idle0" with a freshly loaded garment, and
 * the end of that wave starts the colour voice and the machine's own chain. The machine calls
 * cheer() and a dropped garment calls sad(); both cut in with a random pairing of animation and
 * sound, after which the bear falls back to idling. The garment is tinted from the controller's
 * target, so the target must be drawn before the bear is created.
 */
#include "colour_games/g8/bear_g8.h"

#include <algorithm>

#include "colour_games/g8/control_g8.h"
#include "colour_games/g8/item_g8.h"
#include "colour_games/g8/stiralka.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/boot/outfit.h"
#include "shell/colours/cols.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"

namespace {

constexpr double kFadeIn = 0.1;
constexpr double kHeldAngle = 25;
constexpr double kLookRoundChance = 0.2;

}  // namespace

void bear_g8::on_destroy() { free_attachments(); }

void bear_g8::on_create() {
  plat::Engine& e = plat::eng();
  sprite_index = e.gfx().find_image("spr_bear_g8");
  numbered_skin = std::to_string(e.rng().irandom_range(1, 5));
  skin = numbered_skin;
  if (const std::optional<int> outfit = outfit_index()) {
    skeleton_hook::set_skin(*this, "skin_" + std::to_string(*outfit));
  }
  // Not through set_anim, which would put the numbered skin on over the outfit.
  skeleton_hook::set_animation(*this, "idle0");

  // Drawn apart from the pictures of the five garments, so the bear's picture may or may not match
  // one of them.
  const std::string n = std::to_string(e.rng().irandom_range(1, control_g8::kPictures));
  attachment = load_sprite("g8_bear_attachment", "sd/g-8/item_" + n + ".png", 1, 0, true);
  attachment_shadow = load_sprite("g8_bear_attachment_shadow", "sd/g-8/shadow_" + n + ".png", 1, 0, true);
  set_clothes_slot();
}

// Without a skeleton state nothing happens, and an image that does not exist is skipped, which
// leaves that slot as it was.
void bear_g8::set_clothes_slot() {
  plat::SkeletonState* s = plat::skeletons().state(*this);
  if (!s) return;
  plat::Graphics& g = plat::eng().gfx();
  const control_g8* c = plat::eng().first<control_g8>();
  const int target = c ? c->target : 0xFFFFFF;
  auto attach = [&](const std::string& slot, const std::string& name, int image, int colour) {
    if (!g.image_exists(image)) return;
    const plat::ImageInfo* info = g.image_info(image);
    const double xo = info ? info->xorig : 0, yo = info ? info->yorig : 0;
    s->set_slot_image(slot, plat::SkeletonLibrary::image_attachment(g, name, image, xo, yo, 1, -1, kHeldAngle,
                                                                    colour, 1));
  };
  // The garment takes the target as its tint; white leaves the shading's own colours unchanged.
  attach("clothes", "clothesss", attachment, target);
  attach("clothes_shadow", "clothesss_shadow", attachment_shadow, 0xFFFFFF);
}

// From the alpha of 0 set by the room's creation code this takes ten steps; the cap then holds it
// at 1.
void bear_g8::on_step() { image_alpha = std::min(1.0, image_alpha + kFadeIn); }

void bear_g8::cheer() {
  plat::Engine& e = plat::eng();
  skin.clear();
  const bool second = e.rng().irandom_range(0, 1) == 1;
  set_anim(*this, second ? "idle2_1" : "idle2_0");
  snd(second ? "bear_idle2_1" : "bear_idle2_0");
}

void bear_g8::sad() {
  plat::Engine& e = plat::eng();
  skin.clear();
  const bool second = e.rng().irandom_range(0, 1) == 1;
  set_anim(*this, second ? "idle3_1" : "idle3_0");
  snd(second ? "bear_idle3_1" : "bear_idle3_0");
}

void bear_g8::on_animation_end() {
  plat::Engine& e = plat::eng();
  if (get_anim(*this) == "idle0") {
    skin = numbered_skin;
    set_anim(*this, "idle1");
    set_clothes_slot();
    const control_g8* c = e.first<control_g8>();
    const std::string name = plat::value_text(g8_get_col(c ? c->target : 0));
    voice = snd("en_g8_washing_mashine_" + name, false, true);
    idle1_voice = snd("bear_idle1");
    // The machine has no way out of "idle0" by itself. This sets its chain going; without it `bol`
    // would stay false and no garment could be picked up.
    if (stiralka* m = e.first<stiralka>()) {
      set_anim(*m, "idle1");
      m->make_drum_invisible();
    }
    return;
  }
  // Reached after "idle1", a cheer, a droop or the dance, and again after each idle, so the idling
  // renews itself. A draw below 0.2, about one in five, gives "idle5_1".
  skin.clear();
  set_anim(*this, e.rng().random(1) < kLookRoundChance ? "idle5_1" : "idle5");
}

void bear_g8::on_timer(int n) {
  if (n != 0) return;
  snd("en_gc_inspiration_" + std::to_string(plat::eng().rng().irandom_range(1, 10)));
}

void bear_g8::on_room_end() {
  game_audio().stop(voice);
  game_audio().stop(idle1_voice);
  free_attachments();
}

// Each bear loads its garment afresh; without this every task of a visit would leave
// two images behind.
void bear_g8::free_attachments() {
  plat::Graphics& g = plat::eng().gfx();
  for (int* image : {&attachment, &attachment_shadow}) {
    // The handle becomes -1 whether or not the image was deleted, so a second call, from
    // on_destroy after on_room_end, finds nothing to free.
    if (g8_owned_image(*image)) g.delete_image(*image);
    *image = -1;
  }
}
