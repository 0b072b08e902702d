/*
 * Gives the towers' blocks, the floor, the targets, the sky and the trajectory sensor their
 * images, bodies and reactions. A block gets its body at creation and its tint from timer 0; after
 * that, collisions with a ball decide by colour whether the block or the ball is destroyed.
 * Breaking and leaving the field both end in on_destroy, which borrows the controller's particle
 * types and sounds. A target's on_destroy wakes the progress bar and sets the controller's timer
 * 0, which carries the level on. Where no controller exists, these effects are skipped.
 */
#include "action_games/birds_attack/g14_objects.h"

#include <algorithm>
#include <cmath>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_progress_bar.h"
#include "action_games/birds_attack/level_builder.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "shell/view/setup_view.h"

namespace {

using Outline = std::vector<std::vector<plat::PhysPoint>>;

// Corners lie around the origin: box(128, 14) runs from -64 to 64 across and from -7 to 7 down.
Outline box(double w, double h) { return {{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}}; }

// Wood: heavy enough to stand, rough enough not to slide off a plank.
plat::FixtureDef block_fixture() {
  plat::FixtureDef d;
  d.density = 0.5;
  d.friction = 0.6;
  d.restitution = 0.05;
  d.group = 1;
  return d;
}

}  // namespace

// The outline is variadic because its braces hold commas that the preprocessor would take for
// argument breaks. The static local is built once per shape and shared by its instances, so the
// returned reference stays valid.
#define G14_SHAPE_DEF(NAME, IMAGE, ...)   \
  const Outline& NAME::outline() const {  \
    static const Outline o = __VA_ARGS__; \
    return o;                             \
  }                                       \
  const char* NAME::image_name() const { return IMAGE; }

// Points are px about the origin, y down. T and L take two polygons because neither is convex as a
// whole: the T's bar covers y -32 to -12 and its stem continues from -12 to 32.
G14_SHAPE_DEF(oBlock, "sprBlock", box(64, 64))
G14_SHAPE_DEF(oHBlock, "sprHBlock", box(128, 14))
G14_SHAPE_DEF(oDoubleHBlock, "sprDoubleHBlock", box(192, 14))
G14_SHAPE_DEF(oPlatform, "sprPlatform", box(160, 24))
G14_SHAPE_DEF(oRectangle, "sprRectangle", box(48, 96))
G14_SHAPE_DEF(oTBlock, "sprTBlock",
              Outline{{{-48, -32}, {48, -32}, {48, -12}, {-48, -12}}, {{-12, -12}, {12, -12}, {12, 32}, {-12, 32}}})
G14_SHAPE_DEF(oRectTriangle, "sprRectTriangle", Outline{{{-32, 32}, {32, 32}, {-32, -32}}})
G14_SHAPE_DEF(oHalfPyramid, "sprHalfPyramid", Outline{{{-64, 32}, {64, 32}, {0, -32}, {-64, -32}}})
G14_SHAPE_DEF(oTrapezoid, "sprTrapezoid", Outline{{{-64, 24}, {64, 24}, {32, -24}, {-32, -24}}})
G14_SHAPE_DEF(oParallelogram, "sprParallelogram", Outline{{{-8, 16}, {40, 16}, {8, -16}, {-40, -16}}})
G14_SHAPE_DEF(oLBlock, "sprLBlock",
              Outline{{{-32, -48}, {-8, -48}, {-8, 48}, {-32, 48}}, {{-8, 24}, {32, 24}, {32, 48}, {-8, 48}}})
#undef G14_SHAPE_DEF

const Outline& parentBlock::outline() const {
  static const Outline o = box(64, 64);
  return o;
}

// Adds one fixture per polygon and stops at the first that is refused; fixtures added before it
// stay on the block.
bool parentBlock::make_body() {
  for (const auto& poly : outline())
    if (!plat::add_polygon_fixture(*this, poly, block_fixture())) return false;
  return true;
}

// Turns each corner by image_angle and keeps the largest x, starting from the block's own x. A 128
// by 14 plank at scale 1 reaches x + 64 lying flat and x + 7 turned by 90 degrees.
double parentBlock::right_edge() const {
  // image_angle turns counter-clockwise on the screen, y down.
  const double a = image_angle * 3.14159265358979323846 / 180;
  double right = x;
  for (const auto& poly : outline())
    for (const plat::PhysPoint& p : poly)
      right = std::max(right, x + (p.x * std::cos(a) + p.y * std::sin(a)) * image_xscale);
  return right;
}

void parentBlock::on_create() {
  sprite_index = plat::eng().gfx().find_image(image_name());
  // The image's frames are layers that on_draw lays over each other, not an animation, so they
  // must not advance.
  image_speed = 0;
  color = -1;
  make_body();
  alarm[0] = 1;
}

// The blend is worked out here and not in on_draw, so a colour changed later does not show until
// the blend is set again.
void parentBlock::on_timer(int n) {
  if (n == 0) image_blend = g14_blend(color);
}

void parentBlock::on_step() {
  if (lock > 0) --lock;
  plat::Engine& e = plat::eng();
  // Far below the room a block has left through the world's right end.
  const double below = e.room() ? e.room()->height + 500.0 : 1075.0;
  // A block that leaves at either side, or falls 500 px below the room (y over 1200 in a room 700
  // high), counts as progress and clears the run of wrong hits. There is no upper limit: a block
  // thrown above the view may still come down.
  if (x <= view_globals().view_x || x >= g14_controller::kWorld || y > below) {
    if (g14_controller* c = e.first<g14_controller>()) c->wrong_hit_count = 0;
    e.destroy(this);
  }
}

void parentBlock::on_collision(plat::Instance& other) {
  plat::Engine& e = plat::eng();
  g14_controller* c = e.first<g14_controller>();
  // Movement is judged per axis against the last frame, so the small jitter of a resting tower
  // stays silent.
  const bool moved = std::abs(x - xprevious) > limit || std::abs(y - yprevious) > limit;
  if (other.is<g14_floor>() || other.is<parentBlock>()) {
    if (lock == 0 && moved && c) c->play(G14Sound::BlockImpact);
    // The lock restarts on silent contacts too. Blocks that go on reporting contact therefore stay
    // quiet, and the next knock sounds after lockTime steps without one.
    lock = lockTime;
    return;
  }
  ball* b = dynamic_cast<ball*>(&other);
  if (!b) return;
  b->touch(1);
  // A wrong colour costs the ball and leaves the block: ball 0 on block 2 vanishes, and the
  // block's speed and spin are zeroed so that the hit does not topple the tower. The wrong hit is
  // reported in the tutorial alone.
  if (b->color != color) {
    if (c && g14_tutorial()) c->wrong_hit();
    e.destroy(b);
    plat::set_body_velocity(*this, 0, 0);
    plat::set_body_angular_velocity(*this, 0);
    return;
  }
  if (lock == 0 && c) c->play(G14Sound::BlockImpact);
  lock = lockTime;
  // A matching hit ends the run of wrong hits and puts the hint away. The ball is not destroyed
  // here, so it can go on to strike other pieces.
  if (c) c->wrong_hit_count = 0;
  hint_globals().help = false;
  e.destroy(this);
}

void parentBlock::on_destroy() {
  plat::Engine& e = plat::eng();
  g14_controller* c = e.first<g14_controller>();
  if (!c) return;
  // Each break turns its splinters its own way.
  const double turn = (e.rng().irandom_range(0, 1) == 0 ? -1.0 : 1.0) * static_cast<double>(e.rng().irandom_range(1, 30));
  // The shard type is shared by the blocks, so its turn and colour must be set before each burst
  // or the splinters would carry the last block's.
  c->shard.set_orientation(0, 359, turn);
  c->shard.set_colour(g14_blend(color));
  if (c->parts.exists()) c->parts.burst(c->shard, x, y, static_cast<int>(e.rng().irandom_range(8, 15)));
  c->play(G14Sound::BlockBreak);
}

void parentBlock::on_draw() {
  if (sprite_index < 0) return;
  plat::Graphics& g = plat::eng().gfx();
  g.draw_image(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
  g.draw_image(sprite_index, 1, x, y, image_xscale, image_yscale, image_angle, plat::kWhite, image_alpha);
}

// g14_shape_type searches this list by exact type name, so a new shape is not found by name until
// it is added here.
const std::vector<const plat::ObjectType*>& g14_shape_types() {
  static const std::vector<const plat::ObjectType*> all = {
      &oBlock::static_type(),         &oHBlock::static_type(),      &oDoubleHBlock::static_type(),
      &oPlatform::static_type(),      &oRectangle::static_type(),   &oTBlock::static_type(),
      &oRectTriangle::static_type(),  &oHalfPyramid::static_type(), &oTrapezoid::static_type(),
      &oParallelogram::static_type(), &oLBlock::static_type()};
  return all;
}

const plat::ObjectType* g14_shape_type(const std::string& name) {
  for (const plat::ObjectType* t : g14_shape_types())
    if (t->name == name) return t;
  return nullptr;
}

void earth::on_create() { sprite_index = plat::eng().gfx().find_image("spr_earth"); }

void g14_floor::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_mask_scr");
  image_blend = 0x0000FF;  // red
  visible = plat::eng().room_name() == "room_g14_dev";
  alarm[0] = 1;
}

void g14_floor::on_timer(int n) {
  if (n != 0) return;
  plat::FixtureDef d;
  d.group = 1;
  d.friction = 0.2;
  // The box is placed by its centre while the floor's position is its corner, hence the half
  // sizes: scale 200 by 20 puts the centre at (100, 10). It waits for timer 0 because the scale is
  // not yet known in on_create.
  plat::add_box_fixture(*this, image_xscale, image_yscale, image_xscale / 2, image_yscale / 2, d);
}

// A target pushed out of the field goes through on_destroy just as one struck by a ball does, and
// so counts the same.
void flask::on_step() {
  if (x <= view_globals().view_x || x >= g14_controller::kWorld) plat::eng().destroy(this);
}

void flask::on_collision(plat::Instance& other) {
  plat::Engine& e = plat::eng();
  if (ball* b = dynamic_cast<ball*>(&other)) {
    b->touch(2);
    // In play, touching the floor is as good as a hit; in the editor room a target may stand on
    // the floor.
    e.destroy(this);
  } else if (other.is<g14_floor>() && e.room_name() != "room_g14_dev") {
    e.destroy(this);
  }
}

void flask::on_destroy() {
  plat::Engine& e = plat::eng();
  g14_controller* c = e.first<g14_controller>();
  if (!c) return;
  // The bar recounts a frame later, because in the shuffles it counts the targets still present
  // and this one must be gone first.
  if (g14_progress_bar* bar = e.first<g14_progress_bar>()) bar->alarm[0] = 1;
  c->play(G14Sound::Flask);
  if (c->parts.exists()) c->parts.burst(c->puff, x, y, 4);
  int wait = 1;
  if (g14_tutorial()) {
    const int voice = snd("en_colors_bird_attack_help_info_3");
    // Keeping the voice here lets gun::turn_drum see that it is playing and hold back the colour's
    // name.
    if (snd_controller* q = e.first<snd_controller>()) q->g14_help_snd = voice;
    // The level is won once the praise has been said.
    if (voice >= 0 && game_audio().is_playing(voice)) wait = std::max(1, hold_frames(voice));
  }
  // Each target sets this timer afresh, so when several fall, the wait of the last one counts.
  // Without a playing voice it is one frame.
  c->alarm[0] = wait;
}

void g14_bg::on_draw() {
  draw_self();
  plat::Graphics& g = plat::eng().gfx();
  const int cliff = g.find_image("spr_g14_cliff");
  if (cliff >= 0) g.draw_image(cliff, 0, 0, 290);
}

void b2dTraj_collTester::on_create() {
  plat::FixtureDef d;
  // A sensor reports overlaps but pushes nothing, so the tester cannot disturb the tower.
  d.sensor = true;
  plat::add_circle_fixture(*this, 10, 0, 0, d);
}
