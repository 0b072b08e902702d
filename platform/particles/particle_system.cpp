/*
 * Simulates and draws particles. Each working ParticleSystem owns an Impl that registers itself
 * with the engine's drawn list and with one shared ParticleCore, whose hook advances the systems
 * in the particles phase. advance ages and moves the particles, drops the dead, adds their death
 * spawns and then runs the emitter streams; draw groups what is left into one vertex list per
 * image, frame and blend mode. Particles share ownership of their settings, while streams and
 * death links hold a type weakly and stop when it is gone. A system whose owner instance is not
 * found is not advanced, and draw_now answers false.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/particles/particles_internal.h"
#include "platform/runtime/engine.h"

namespace plat {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr int kWigglePeriod = 15;  // frames per turn of θ

// sin and cos of k × 2π/15: a wiggle reads sin(θ0 + k·2π/15) from its start.
const std::array<std::array<double, 2>, kWigglePeriod>& wiggle_table() {
  static const auto t = [] {
    std::array<std::array<double, 2>, kWigglePeriod> a{};
    for (int k = 0; k < kWigglePeriod; ++k) {
      a[k] = {std::sin(2 * kPi * k / kWigglePeriod), std::cos(2 * kPi * k / kWigglePeriod)};
    }
    return a;
  }();
  return t;
}

struct Particle {
  std::shared_ptr<const ParticleSettings> s;
  double x = 0, y = 0;
  double speed = 0, direction = 0, size = 1, orientation = 0;
  double moved_direction = 0;  // the last move's direction, for orientation along it
  double wsin = 0, wcos = 1;   // sin and cos of θ at birth
  int age = 0, life = 1, frame = 0, image = -1;
  std::uint64_t born = 0;

  double wiggle() const {
    // Uses sin(a + b) = sin a cos b + cos a sin b, so a wiggle needs no sine call. The wave
    // follows the particle's age and repeats every 15 frames.
    const auto& w = wiggle_table()[age % kWigglePeriod];
    return wsin * w[1] + wcos * w[0];
  }
};

Colour mix(Colour a, Colour b, double t) {
  auto ch = [&](int shift) {
    // Channels are mixed apart, as mixing the packed number would carry between them. From 0 to
    // 255 at t = 0.5 gives 127.5, rounded to 128.
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return static_cast<int>(std::lround(ca + (cb - ca) * t)) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

// t from 0 (birth) to 1 (death), over one, two or three values.
template <class T, class Mix>
T over_life(int n, const T* v, double t, Mix m) {
  if (n <= 1) return v[0];
  if (n == 2) return m(v[0], v[1], t);
  // With three values the middle one is reached at t = 0.5: t = 0.25 is halfway from the first to
  // the second, t = 0.75 halfway from the second to the third.
  return t < 0.5 ? m(v[0], v[1], t * 2) : m(v[1], v[2], t * 2 - 1);
}

// Dividing by life - 1 lets the last living age reach 1: with life 5, ages 0 to 4 give 0, 0.25,
// 0.5, 0.75 and 1. A life of 1 would divide by zero, so it stays at 0.
double life_t(const Particle& p) { return p.life > 1 ? std::min(1.0, double(p.age) / (p.life - 1)) : 0; }

// One standard normal value.
double normal(Random& r) {
  // The Box-Muller method: two uniform values make one normal value. Taking 1 - random(1) keeps
  // the logarithm off zero when random(1) returns 0.
  const double u1 = 1 - r.random(1), u2 = r.random(1);
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * kPi * u2);
}

// A Gaussian value in [-1, 1]: σ a third, redrawn when it falls outside.
double normal_unit(Random& r) {
  for (int k = 0; k < 32; ++k) {
    const double z = normal(r) / 3;
    if (std::abs(z) <= 1) return z;
  }
  return 0;
}

struct Emitter {
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  EmitterShape shape = EmitterShape::Rectangle;
  EmitterDistribution dist = EmitterDistribution::Linear;
  std::weak_ptr<ParticleType::Data> stream;
  int per_frame = 0;
};

// One draw call's worth of triangles. Buckets stay between frames and draw only empties their
// lists, which keeps the allocated memory for reuse.
struct Bucket {
  int image = -1, frame = 0;
  bool additive = false;
  std::vector<Vertex> v;
};

}  // namespace

// Every system of the engine, in creation order, advanced in the particles phase.
struct ParticleCore {
  std::vector<ParticleSystem::Impl*> systems;
  bool hooked = false;
};

struct ParticleSystem::Impl : DepthDrawn {
  Impl(Instance& o, double d);
  ~Impl() override;

  double draw_depth() const override { return depth; }
  std::uint64_t draw_order() const override { return order; }
  bool draw_now() const override { return owner_present(); }
  void draw() override;

  bool owner_present() const { return has_engine() && eng().find(owner) != nullptr; }
  void spawn(const std::shared_ptr<const ParticleSettings>& s, double x, double y, int n);
  void spawn_in(const Emitter& e, const std::shared_ptr<const ParticleSettings>& s, int n);
  void advance();

  Engine* engine;
  // Weak, so the destructor can tell whether the engine's side still exists before it touches
  // engine.
  std::weak_ptr<ParticleCore> core;
  InstId owner;
  double depth;
  std::uint64_t order;
  std::vector<Particle> parts;
  std::vector<Particle> born;  // death spawns of this advance
  std::vector<Emitter> emitters;
  std::vector<Bucket> buckets;
};

namespace {

std::shared_ptr<ParticleCore> core_of(Engine& e) {
  struct Holder {
    std::shared_ptr<ParticleCore> core = std::make_shared<ParticleCore>();
  };
  Holder& h = e.global<Holder>();
  // One hook per core, as a second would advance the systems twice in a frame. The plain pointer c
  // relies on the Holder in the engine's globals living as long as the hook can run.
  if (!h.core->hooked) {
    h.core->hooked = true;
    ParticleCore* c = h.core.get();
    e.add_hook(Hook::Particles, [c] {
      for (size_t i = 0; i < c->systems.size(); ++i) {
        if (c->systems[i]->owner_present()) c->systems[i]->advance();
      }
    });
  }
  return h.core;
}

}  // namespace

ParticleSystem::Impl::Impl(Instance& o, double d) : engine(&eng()), owner(o.id()), depth(d) {
  order = engine->take_order();
  std::shared_ptr<ParticleCore> c = core_of(*engine);
  // Impl registers its own address here and with add_drawn, so it must stay at one place in
  // memory; ParticleSystem holds it by unique_ptr, and moving the system leaves it where it is.
  c->systems.push_back(this);
  core = c;
  engine->add_drawn(this);
}

ParticleSystem::Impl::~Impl() {
  if (std::shared_ptr<ParticleCore> c = core.lock()) {
    c->systems.erase(std::remove(c->systems.begin(), c->systems.end(), this), c->systems.end());
    engine->remove_drawn(this);
  }
}

void ParticleSystem::Impl::spawn(const std::shared_ptr<const ParticleSettings>& sp, double x, double y, int n) {
  if (n <= 0 || !sp) return;
  Engine& e = *engine;
  Random& r = e.rng();
  const ParticleSettings& s = *sp;
  const int image = s.is_shape ? particle_shape_image(e.gfx(), s.shape) : s.image;
  const int frames = e.gfx().image_frames(image);
  for (int k = 0; k < n; ++k) {
    Particle p;
    p.s = sp;
    p.x = x;
    p.y = y;
    p.image = image;
    // These picks share the engine's generator, so adding or reordering them shifts the values
    // that later picks receive.
    p.life = static_cast<int>(r.irandom_range(s.life_min, s.life_max));
    p.size = std::max(0.0, r.random_range(s.size.min, s.size.max));
    p.speed = std::max(0.0, r.random_range(s.speed.min, s.speed.max));
    p.direction = r.random_range(s.direction.min, s.direction.max);
    p.moved_direction = p.direction;
    p.orientation = r.random_range(s.orientation.min, s.orientation.max);
    const double theta = r.random(2 * kPi);
    p.wsin = std::sin(theta);
    p.wcos = std::cos(theta);
    if (!s.is_shape && s.frames == ParticleFrames::Random && frames > 1) {
      p.frame = static_cast<int>(r.irandom_range(0, frames - 1));
    }
    // advance leaves a particle alone in the frame of its birth, so it stays at age 0 and at its
    // spawn point until a later frame.
    p.born = e.frame_number();
    parts.push_back(std::move(p));
  }
}

void ParticleSystem::Impl::spawn_in(const Emitter& em, const std::shared_ptr<const ParticleSettings>& s, int n) {
  Random& r = engine->rng();
  const double cx = (em.x1 + em.x2) / 2, cy = (em.y1 + em.y2) / 2;
  const double hw = std::abs(em.x2 - em.x1) / 2, hh = std::abs(em.y2 - em.y1) / 2;
  for (int k = 0; k < n; ++k) {
    double u = 0, v = 0;  // in the unit square or disc
    if (em.dist == EmitterDistribution::Gaussian) {
      // In an ellipse, a point outside the unit circle is redrawn; u and v go back to 0 so that 32
      // failures end at the centre.
      for (int tries = 0; tries < 32; ++tries) {
        u = normal_unit(r);
        v = normal_unit(r);
        if (em.shape == EmitterShape::Rectangle || u * u + v * v <= 1) break;
        u = v = 0;
      }
    } else if (em.shape == EmitterShape::Ellipse) {
      // The square root spreads points evenly over the area: a random value of 0.25 gives radius
      // 0.5, and the half-radius disc holds a quarter of the area.
      const double rad = std::sqrt(r.random(1)), a = r.random(2 * kPi);
      u = rad * std::cos(a);
      v = rad * std::sin(a);
    } else {
      u = r.random_range(-1, 1);
      v = r.random_range(-1, 1);
    }
    // The unit point is stretched to the region: x from 100 to 300 gives cx = 200 and hw = 100, so
    // u = -0.5 lands at 150.
    spawn(s, cx + u * hw, cy + v * hh, 1);
  }
}

void ParticleSystem::Impl::advance() {
  const std::uint64_t now = engine->frame_number();
  born.clear();
  // The write position: survivors slide down over the dead, so their order is kept and the list is
  // compacted in one pass.
  size_t out = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    Particle& p = parts[i];
    if (p.born != now) {
      const ParticleSettings& s = *p.s;
      // A particle with life n is removed at its nth step, so the ages that remain are 0 to n - 1.
      if (++p.age >= p.life) {
        if (s.death_n > 0) {
          if (std::shared_ptr<ParticleType::Data> d = s.death.lock()) {
            const size_t before = parts.size();
            spawn(d->s, p.x, p.y, s.death_n);
            // Kept apart so this loop does not meet them (and `p` stays valid).
            std::move(parts.begin() + static_cast<long>(before), parts.end(), std::back_inserter(born));
            parts.resize(before);
          }
        }
        continue;
      }
      p.speed = std::max(0.0, p.speed + s.speed.inc);
      p.direction += s.direction.inc;
      p.size = std::max(0.0, p.size + s.size.inc);
      p.orientation += s.orientation.inc;
      if (s.gravity != 0) {
        const double a = p.direction * kDeg, g = s.gravity_direction * kDeg;
        const double vx = p.speed * std::cos(a) + s.gravity * std::cos(g);
        // Screen y grows downward while angles turn anticlockwise, hence the minus signs. Speed 3
        // at 0 degrees with gravity 4 at 270 gives vx = 3 and vy = 4, so speed 5 and direction
        // about -53.1.
        const double vy = -p.speed * std::sin(a) - s.gravity * std::sin(g);
        p.speed = std::hypot(vx, vy);
        if (p.speed > 0) p.direction = std::atan2(-vy, vx) / kDeg;
      }
      const double w = p.wiggle();
      // The wiggle shifts only this step's speed and direction; adding it to the stored values
      // would make it pile up.
      const double sp = std::max(0.0, p.speed + s.speed.wiggle * w);
      const double d = p.direction + s.direction.wiggle * w;
      if (sp > 0) {
        p.x += sp * std::cos(d * kDeg);
        p.y -= sp * std::sin(d * kDeg);
      }
      p.moved_direction = d;
    }
    if (out != i) parts[out] = std::move(parts[i]);
    ++out;
  }
  parts.resize(out);
  for (Particle& p : born) parts.push_back(std::move(p));
  born.clear();
  // Streams come after the move loop and read d->s anew each frame, so a changed type shows in the
  // particles streamed from then on.
  for (const Emitter& em : emitters) {
    if (em.per_frame <= 0) continue;
    if (std::shared_ptr<ParticleType::Data> d = em.stream.lock()) spawn_in(em, d->s, em.per_frame);
  }
}

void ParticleSystem::Impl::draw() {
  if (parts.empty()) return;
  Graphics& g = engine->gfx();
  for (Bucket& b : buckets) b.v.clear();
  struct Look {
    int image, frame;
    const ImageInfo* info;
    UvBox uv;
  };
  std::vector<Look> looks;  // image lookups of this drawing
  auto look = [&](int image, int frame) -> const Look* {
    for (const Look& l : looks) {
      if (l.image == image && l.frame == frame) return &l;
    }
    const ImageInfo* info = g.image_info(image);
    if (!info || info->width <= 0 || info->height <= 0) return nullptr;
    looks.push_back({image, frame, info, g.image_uv(image, frame)});
    return &looks.back();
  };
  Bucket* last = nullptr;
  for (const Particle& p : parts) {
    const ParticleSettings& s = *p.s;
    int frame = p.frame;
    if (!s.is_shape && s.frames == ParticleFrames::Animated) {
      const int frames = g.image_frames(p.image);
      // Integer division picks the frame by age: 4 frames over a life of 20 give frame 2 at age
      // 10.
      frame = std::min(frames - 1, p.age * frames / std::max(1, p.life));
    }
    const Look* l = look(p.image, frame);
    if (!l) continue;
    // The last bucket is tried before the search. Drawing goes bucket by bucket, so particles with
    // different images overlap in bucket order, not spawn order.
    if (!last || last->image != p.image || last->frame != frame || last->additive != s.additive) {
      last = nullptr;
      for (Bucket& b : buckets) {
        if (b.image == p.image && b.frame == frame && b.additive == s.additive) last = &b;
      }
      if (!last) {
        buckets.push_back({p.image, frame, s.additive, {}});
        last = &buckets.back();
      }
    }
    const double t = life_t(p);
    const double w = p.wiggle();
    const double size = std::max(0.0, p.size + s.size.wiggle * w);
    if (size <= 0) continue;
    const double angle = p.orientation + s.orientation.wiggle * w + (s.relative ? p.moved_direction : 0);
    Vertex v;
    v.colour = over_life(s.colours, s.colour, t, mix);
    v.alpha = static_cast<float>(std::clamp(
        over_life(s.alphas, s.alpha, t, [](double a, double b, double k) { return a + (b - a) * k; }), 0.0, 1.0));
    const double sx = size * s.xscale, sy = size * s.yscale;
    const double ca = std::cos(angle * kDeg), sa = std::sin(angle * kDeg);
    // Corners are measured from the image's origin: a 64-wide image with xorig 32, size 0.5 and
    // xscale 1 spans -16 to 16, so it turns about the particle's position.
    const double lx[2] = {-l->info->xorig * sx, (l->info->width - l->info->xorig) * sx};
    const double ly[2] = {-l->info->yorig * sy, (l->info->height - l->info->yorig) * sy};
    const float us[2] = {l->uv.u0, l->uv.u1}, vs[2] = {l->uv.v0, l->uv.v1};
    Vertex q[4];
    const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
      const double x = lx[corner[c][0]], y = ly[corner[c][1]];
      q[c] = v;
      q[c].x = static_cast<float>(p.x + x * ca + y * sa);
      q[c].y = static_cast<float>(p.y - x * sa + y * ca);
      q[c].u = us[corner[c][0]];
      q[c].v = vs[corner[c][1]];
    }
    last->v.insert(last->v.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  }
  // Assumes normal blending on entry, switches only when the mode changes, and puts normal back
  // after the last bucket.
  bool additive = false;
  for (const Bucket& b : buckets) {
    if (b.v.empty()) continue;
    if (b.additive != additive) g.set_blend(b.additive ? BlendMode::Add : BlendMode::Normal);
    additive = b.additive;
    g.draw_primitive_textured(Prim::TriangleList, b.v, b.image, b.frame);
  }
  if (additive) g.set_blend(BlendMode::Normal);
}

ParticleSystem::ParticleSystem(Instance& owner, double depth) : s_(std::make_unique<Impl>(owner, depth)) {}
ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;
ParticleSystem::ParticleSystem(ParticleSystem&&) noexcept = default;
ParticleSystem& ParticleSystem::operator=(ParticleSystem&&) noexcept = default;

void ParticleSystem::destroy() { s_.reset(); }
double ParticleSystem::depth() const { return s_ ? s_->depth : 0; }
void ParticleSystem::set_depth(double depth) {
  if (s_) s_->depth = depth;
}

void ParticleSystem::burst(const ParticleType& type, double x, double y, int n) {
  if (s_) s_->spawn(type.data()->s, x, y, n);
}

// Emitters are not removed one by one, so the returned index stays good until destroy. Without an
// Impl the result is -1, which the other emitter calls ignore.
int ParticleSystem::add_emitter() {
  if (!s_) return -1;
  s_->emitters.emplace_back();
  return static_cast<int>(s_->emitters.size()) - 1;
}

void ParticleSystem::set_region(int emitter, double x1, double x2, double y1, double y2, EmitterShape shape,
                                EmitterDistribution dist) {
  if (!s_ || emitter < 0 || emitter >= static_cast<int>(s_->emitters.size())) return;
  Emitter& e = s_->emitters[emitter];
  e.x1 = x1, e.x2 = x2, e.y1 = y1, e.y2 = y2;
  e.shape = shape;
  e.dist = dist;
}

void ParticleSystem::emitter_burst(int emitter, const ParticleType& type, int n) {
  if (!s_ || emitter < 0 || emitter >= static_cast<int>(s_->emitters.size())) return;
  s_->spawn_in(s_->emitters[emitter], type.data()->s, n);
}

void ParticleSystem::emitter_stream(int emitter, const ParticleType& type, int n) {
  if (!s_ || emitter < 0 || emitter >= static_cast<int>(s_->emitters.size())) return;
  Emitter& e = s_->emitters[emitter];
  e.stream = type.data();
  e.per_frame = std::max(0, n);
}

int ParticleSystem::count() const { return s_ ? static_cast<int>(s_->parts.size()) : 0; }

std::vector<ParticleView> ParticleSystem::particles() const {
  std::vector<ParticleView> out;
  if (!s_) return out;
  for (const Particle& p : s_->parts) {
    const ParticleSettings& s = *p.s;
    const double w = p.wiggle(), t = life_t(p);
    ParticleView v;
    v.x = p.x;
    v.y = p.y;
    // The wiggle is added as in draw, so size and angle match what is shown; speed and direction
    // are the stored values without it.
    v.size = std::max(0.0, p.size + s.size.wiggle * w);
    v.angle = p.orientation + s.orientation.wiggle * w + (s.relative ? p.moved_direction : 0);
    v.speed = p.speed;
    v.direction = p.direction;
    v.colour = over_life(s.colours, s.colour, t, mix);
    v.alpha = over_life(s.alphas, s.alpha, t, [](double a, double b, double k) { return a + (b - a) * k; });
    v.age = p.age;
    v.life = p.life;
    v.image = p.image;
    v.frame = p.frame;
    out.push_back(v);
  }
  return out;
}

int live_particles() {
  if (!has_engine()) return 0;
  int n = 0;
  // Systems whose owner is gone are counted too. A first call may also create the core and install
  // its hook.
  for (ParticleSystem::Impl* s : core_of(eng())->systems) n += static_cast<int>(s->parts.size());
  return n;
}

}  // namespace plat
