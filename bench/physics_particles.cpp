// The physics and particle layers under the loads of the birds-attack game and the
// particle scenes, Release, headless. Prints milliseconds per frame.
//   bench_physics_particles [frames] [screenshot.png]
// 1. 200 dynamic boxes and triangles in ten piles on a static floor, kept awake, two
//    steps per frame, contacts raised on every block, positions synced: the whole frame.
// 2. 1,000 overlap tests of a radius-10 sensor against those bodies, by kind.
// 3. 2,000 live particles in eight systems of the games' kinds: update and batch
//    building (recording backend), then the same drawn by OpenGL ES at 1280 x 720.
// The screenshot shows the five shapes and an image bursting in three-colour gradients.
#include <GLES3/gl3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/gl_graphics.h"
#include "platform/gfx/sdl_display.h"
#include "platform/particles/particles.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"

namespace {

using clk = std::chrono::steady_clock;
double ms_since(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }

// Waking the body before every step stops settled piles from falling asleep, which would make the
// later frames cheaper than the load meant to be measured. The contact counter is reset after the
// warm-up and summed at the end.
class bench_block : public plat::Instance {
  OBJECT(bench_block, plat::Instance)
 public:
  int contacts = 0;
  void on_begin_step() override { plat::set_body_awake(*this, true); }
  void on_collision(plat::Instance&) override { ++contacts; }
};
// A type of its own, so the overlap tests, which ask for bench_block, do not count the floor as a
// hit.
class bench_floor : public plat::Instance {
  OBJECT(bench_floor, plat::Instance)
};
class bench_sensor : public plat::Instance {
  OBJECT(bench_sensor, plat::Instance)
};

// Floor and blocks share friction, bounce and group and differ only in density: 0 for the floor, 1
// for the blocks.
plat::FixtureDef solid(double density) {
  plat::FixtureDef d;
  d.density = density;
  d.friction = 0.6;
  d.restitution = 0.1;
  d.group = 1;
  return d;
}

void physics_bench(int frames) {
  plat::EngineConfig ec;
  ec.seeded = true;
  ec.frame_clock = true;
  plat::Engine engine(ec);
  plat::install_physics(engine);
  plat::RoomDef& r = engine.define_room("rm_physics", 2400, 800);
  // The world and the create hook are both set on the room before the engine starts it, so the
  // first frame already runs with two steps.
  r.world = plat::RoomWorld{0, 600, 50};
  r.on_create([] { plat::physics()->set_steps(2); });
  engine.start("rm_physics");
  plat::Instance* floor = engine.create<bench_floor>(1200, 760, 0);
  // The floor is 40 high and centred at y = 760, so its top is at 740, just where the lowest
  // 30-high boxes, centred at 725, have their undersides.
  plat::add_box_fixture(*floor, 2400, 40, 0, 0, solid(0));
  std::vector<bench_block*> blocks;
  for (int pile = 0; pile < 10; ++pile) {
    for (int k = 0; k < 20; ++k) {
      // Piles stand 220 apart; odd blocks sit 6 to the right, so the columns are uneven. Pile 9,
      // block 19 starts at x = 150 + 1980 + 6 = 2136 and y = 725 - 589 = 136. The spacing of 31
      // keeps 30-high neighbours from starting inside each other.
      const double x = 150 + pile * 220 + (k % 2) * 6, y = 725 - k * 31;
      bench_block* b = engine.create<bench_block>(x, y, 0);
      if (k % 2 == 0) {
        plat::add_box_fixture(*b, 30, 30, 0, 0, solid(1));
      } else {
        // Corners are relative to the body: 32 wide and 28 high, with the point up because y grows
        // downwards.
        plat::add_polygon_fixture(*b, {{-16, 14}, {16, 14}, {0, -14}}, solid(1));
      }
      blocks.push_back(b);
    }
  }
  // Lets the piles drop and press together before the clock starts. The contacts raised meanwhile
  // are cleared below, so the printed rate covers the timed frames only.
  for (int i = 0; i < 60; ++i) engine.frame();
  double total = 0, worst = 0;
  int contacts = 0;
  for (bench_block* b : blocks) b->contacts = 0;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = clk::now();
    engine.frame();
    const double ms = ms_since(t0);
    total += ms;
    worst = std::max(worst, ms);
  }
  // Counted after the last timed frame, as a check that the blocks really were kept awake.
  int awake = 0;
  for (bench_block* b : blocks) contacts += b->contacts, awake += plat::body_awake(*b);
  std::printf("physics: 200 bodies in 10 piles, 2 steps per frame, %zu bodies in the world, %d awake\n",
              plat::physics()->body_count(), awake);
  std::printf("  %.3f ms per frame on average, %.3f ms at worst (%d frames), %.1f contact events per frame\n",
              total / frames, worst, frames, static_cast<double>(contacts) / frames);

  // Created only now, so the sensor is neither in the frame times nor in the body count printed
  // above.
  plat::Instance* sensor = engine.create<bench_sensor>(0, 0, 0);
  plat::FixtureDef sd;
  sd.sensor = true;
  plat::add_circle_fixture(*sensor, 10, 0, 0, sd);
  const int rounds = 200;
  int found = 0;
  const auto t0 = clk::now();
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 1000; ++k) {
      // A trajectory-like sweep over the piles and the air above them.
      const double x = 100 + (k * 2.3 + round), y = 100 + 620 * std::abs(std::sin(k * 0.01));
      found += plat::physics()->overlaps_at(*sensor, x, y, bench_block::static_type()) != nullptr;
    }
  }
  // The total time over 200 rounds gives the cost of 1000 tests; the hit rate is taken over all
  // 200,000.
  std::printf("overlap: 1000 tests of a radius-10 sensor by kind: %.3f ms (%.1f %% hit)\n", ms_since(t0) / rounds,
              100.0 * found / (rounds * 1000.0));
}

// A note: a round head, a stem and a flag, white to be tinted, origin at the head.
int make_note(plat::Graphics& g) {
  const int w = 24, h = 64;
  const int t = g.create_target(w, h);
  if (t < 0) return g.gear();
  g.set_target(t);
  // Zero alpha leaves everything around the note transparent, and the white beneath it keeps
  // another colour from bleeding into the edges when the image is scaled.
  g.clear(plat::kWhite, 0);
  std::vector<plat::Vertex> v;
  auto vert = [](double x, double y) {
    plat::Vertex p;
    p.x = float(x), p.y = float(y);
    return p;
  };
  const double cx = 10, cy = 56;
  for (int i = 0; i < 24; ++i) {
    // Each of the 24 wedges covers 15 degrees of an ellipse with radii 9 and 6.5. The first joins
    // the centre (10, 56) to (19, 56) and (18.69, 57.68); together they span x 1..19 and y
    // 49.5..62.5, inside the 24 x 64 target.
    const double a0 = 6.2831853 * i / 24, a1 = 6.2831853 * (i + 1) / 24;
    v.insert(v.end(), {vert(cx, cy), vert(cx + 9 * std::cos(a0), cy + 6.5 * std::sin(a0)),
                       vert(cx + 9 * std::cos(a1), cy + 6.5 * std::sin(a1))});
  }
  // Splits the quad into triangles 1-2-3 and 1-3-4, so the corners must be passed in order around
  // the outline or the halves would overlap.
  auto quad = [&](double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    v.insert(v.end(), {vert(x1, y1), vert(x2, y2), vert(x3, y3), vert(x1, y1), vert(x3, y3), vert(x4, y4)});
  };
  quad(16.5, 4, 19, 4, 19, 55, 16.5, 55);   // stem
  quad(19, 4, 23, 14, 23, 24, 19, 12);      // flag
  // With blending off the white goes into the target as it is; blending is switched back on for
  // whatever draws next.
  g.set_blending(false);
  g.draw_primitive(plat::Prim::TriangleList, v);
  g.set_blending(true);
  g.reset_target();
  const int img = g.image_from_target(t, 0, 0, w, h, 12, 58);
  g.free_target(t);
  g.set_image_name(img, "bench_note");
  return img;
}

// One owner per system, as in the games.
class bench_source : public plat::Instance {
  OBJECT(bench_source, plat::Instance)
 public:
  // Starts empty; the src helper in particle_scene replaces it with a system tied to this instance
  // and its depth.
  plat::ParticleSystem sys;
  plat::ParticleType a, b;
  int emitter = -1;
  // Left empty by sources whose emitter streams by itself, hence the check in on_step.
  std::function<void(bench_source&)> each_frame;
  void on_step() override {
    if (each_frame) each_frame(*this);
  }
};

// The eight systems of the games' kinds, about 2,000 particles once running.
void particle_scene(plat::Engine& engine, int note) {
  using plat::ParticleShape;
  // Creates the owner first, because the system is built on it, then adds one emitter. The caller
  // fills in the particle types through the returned pointer.
  auto src = [&](double x, double y, double depth) {
    bench_source* s = engine.create<bench_source>(x, y, depth);
    s->sys = plat::ParticleSystem(*s, depth);
    s->emitter = s->sys.add_emitter();
    return s;
  };
  // Magic ball: sphere, three colours, bursts.
  bench_source* ball = src(160, 200, -1);
  ball->a.set_shape(ParticleShape::Sphere);
  ball->a.set_size(0.3, 0.5);
  // Colours carry blue in the high byte: 65535 is 0x00FFFF, yellow, and 4259584 is 0x40FF00, a
  // green. The ball therefore goes from yellow through green back to yellow.
  ball->a.set_colour(65535, 4259584, 65535);
  ball->a.set_speed(2, 5);
  ball->a.set_direction(0, 360);
  ball->a.set_life(30, 45);
  ball->each_frame = [](bench_source& s) {
    s.sys.set_region(s.emitter, s.x - 8, s.x + 8, s.y - 8, s.y + 8);
    // Seven new particles a frame living 30 to 45 frames hold about 7 x 37.5 = 260 alive. The
    // other systems reach their share of the total in the same way.
    s.sys.emitter_burst(s.emitter, s.a, 7);
  };
  // Magic ball flares, additive.
  bench_source* flare = src(160, 200, -2);
  flare->a.set_shape(ParticleShape::Flare);
  flare->a.set_size(0.3, 0.5);
  flare->a.set_colour(65280, 8454016, 8454143);
  flare->a.set_speed(3, 5);
  flare->a.set_direction(0, 360);
  flare->a.set_life(20, 40);
  flare->a.set_additive(true);
  flare->each_frame = [](bench_source& s) { s.sys.burst(s.a, s.x, s.y, 8); };
  // Duck foam: disks that give rings at death.
  bench_source* foam = src(480, 200, 0);
  foam->b.set_shape(ParticleShape::Ring);
  foam->b.set_size(0.2, 0.4);
  foam->b.set_colour(16777215, 16776405, 16776405);
  foam->b.set_alpha(1, 0);
  foam->b.set_speed(1, 1);
  foam->b.set_direction(0, 180, 0, 10);
  foam->b.set_life(20, 30);
  foam->a.set_shape(ParticleShape::Disk);
  foam->a.set_size(0.2, 0.3);
  foam->a.set_colour(16777215, 16776405);
  foam->a.set_alpha(0.2, 0.7, 0.1);
  foam->a.set_speed(2, 4);
  foam->a.set_direction(0, 180);
  foam->a.set_life(2, 6);
  // Every dying disk leaves one ring. Ten disks a frame living 2 to 6 frames keep only about 40
  // alive, but their rings live 20 to 30, so some 250 of those make up most of this system.
  foam->a.set_death(1, foam->b);
  foam->each_frame = [](bench_source& s) {
    // The box ends at the source's own y, so foam starts only at or above that point.
    s.sys.set_region(s.emitter, s.x - 8, s.x + 8, s.y - 8, s.y);
    s.sys.emitter_burst(s.emitter, s.a, 10);
  };
  // Ocean bubbles: an image with a wiggle, rising from the bottom edge.
  bench_source* ocean = src(0, 0, 90);
  ocean->a.set_image(note, plat::ParticleFrames::Random);
  ocean->a.set_size(0.1, 1, 0, 0.005);
  ocean->a.set_speed(0.2, 1);
  ocean->a.set_direction(85, 95);
  ocean->a.set_alpha(0.5);
  ocean->a.set_life(400, 400);
  // Equal top and bottom make the region a line along the lower edge of the 1280 x 720 room.
  ocean->sys.set_region(ocean->emitter, 0, 1280, 720, 720);
  // Set once, the stream goes on by itself at one bubble a frame; with a fixed life of 400 it
  // levels off at about 400 bubbles.
  ocean->sys.emitter_stream(ocean->emitter, ocean->a, 1);
  // Rainbow splashes: disks along their motion, with gravity.
  bench_source* splash = src(800, 200, -3);
  splash->a.set_shape(ParticleShape::Disk);
  splash->a.set_size(0.15, 0.25);
  splash->a.set_scale(1, 0.6);
  splash->a.set_colour(255);
  splash->a.set_alpha(1, 1, 0.2);
  splash->a.set_speed(8, 11, -0.2);
  splash->a.set_direction(0, 359);
  splash->a.set_gravity(0.4, 270);
  // The last argument makes the angle follow the direction of travel, so the 1 x 0.6 squash
  // stretches each disk along its path.
  splash->a.set_orientation(0, 0, 0, 0, true);
  splash->a.set_life(10, 18);
  splash->each_frame = [](bench_source& s) { s.sys.burst(s.a, s.x, s.y, 10); };
  // Shards and puffs.
  bench_source* shards = src(1100, 200, -4);
  shards->a.set_image(note, plat::ParticleFrames::First);
  shards->a.set_size(0.4, 1);
  shards->a.set_speed(5, 8);
  shards->a.set_direction(0, 359);
  shards->a.set_gravity(0.4, 270);
  shards->a.set_orientation(0, 359, 12);
  shards->a.set_life(60, 60);
  shards->b.set_shape(ParticleShape::Sphere);
  shards->b.set_size(0.5, 1.1);
  shards->b.set_alpha(1, 0);
  shards->b.set_speed(1, 4);
  shards->b.set_direction(0, 359);
  shards->b.set_orientation(0, 359, 0, 2);
  shards->b.set_life(24, 72);
  shards->each_frame = [](bench_source& s) {
    // Twelve shards every sixth frame average two a frame but arrive in clumps, so the load is
    // uneven. With a life of 60, ten bursts are alive at a time, about 120 shards.
    if (plat::eng().frame_number() % 6 == 0) s.sys.burst(s.a, s.x, s.y, 12);
    s.sys.burst(s.b, s.x, s.y, 2);
  };
  // Radio notes: a stream from a Gaussian ellipse, with wiggles and rising gravity.
  bench_source* notes = src(400, 500, -9);
  notes->a.set_image(note, plat::ParticleFrames::First);
  notes->a.set_size(0.2, 0.8, -0.01, 0.1);
  notes->a.set_speed(3, 8, -0.3);
  notes->a.set_direction(0, 180);
  notes->a.set_alpha(1, 0.8, 0);
  notes->a.set_gravity(0.3, 90);
  notes->a.set_orientation(-45, 45, 0, 2);
  notes->a.set_colour(16711680);
  notes->a.set_life(30, 90);
  // The box is 120 x 120 around the source at (400, 500), so the ellipse is a circle, and the
  // Gaussian spread crowds the notes towards its middle.
  notes->sys.set_region(notes->emitter, 340, 460, 440, 560, plat::EmitterShape::Ellipse,
                        plat::EmitterDistribution::Gaussian);
  notes->sys.emitter_stream(notes->emitter, notes->a, 3);
  // Feathers, in front of everything.
  bench_source* feathers = src(900, 450, -1000);
  feathers->a.set_image(note, plat::ParticleFrames::First);
  feathers->a.set_size(0.1, 0.6, -0.01);
  feathers->a.set_speed(4, 10, -0.05);
  feathers->a.set_direction(0, 360);
  feathers->a.set_gravity(0.1, 270);
  feathers->a.set_orientation(0, 359, 2, 1);
  feathers->a.set_alpha(1, 0.8, 0);
  feathers->a.set_colour(0x404040);
  feathers->a.set_life(120, 300);
  // Two a frame with lives of 120 to 300 settle at about 420, the largest share of the scene.
  feathers->each_frame = [](bench_source& s) { s.sys.burst(s.a, s.x, s.y, 2); };
}

// Sums over the sources, so rings and puffs count along with the particles that each source emits
// first.
int count_particles(plat::Engine& e) {
  int n = 0;
  e.with<bench_source>([&](bench_source& s) { n += s.sys.count(); });
  return n;
}

// No graphics are set on this engine, so it keeps the backend it starts with and needs neither a
// display nor a GL context.
void particle_update_bench(int frames) {
  plat::EngineConfig ec;
  ec.seeded = true;
  ec.frame_clock = true;
  plat::Engine engine(ec);
  engine.define_room("rm_particles", 1280, 720);
  engine.start("rm_particles");
  particle_scene(engine, make_note(engine.gfx()));
  // 400 frames match the longest life in the scene, that of the bubbles, so every system has
  // reached its steady number before timing begins.
  for (int i = 0; i < 400; ++i) engine.frame();
  double total = 0, worst = 0;
  long live = 0;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = clk::now();
    engine.frame();
    const double ms = ms_since(t0);
    total += ms;
    worst = std::max(worst, ms);
    // Counted after the frame's time is taken, so the walk over the sources is not measured.
    live += count_particles(engine);
  }
  std::printf("particles: 8 systems, %.0f live particles on average\n", static_cast<double>(live) / frames);
  std::printf("  update and batch building: %.3f ms per frame on average, %.3f ms at worst (%d frames)\n",
              total / frames, worst, frames);
}

int particle_draw_bench(int frames, const char* shot) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("colours-bench-particles-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The index is empty because the only image needed, the note, is drawn at run time. The
  // temporary stream closes here, before GlGraphics is given the folder.
  std::ofstream(dir / "sprites.json") << R"({"images":{}})";
  plat::EngineConfig ec;
  ec.seeded = true;
  ec.frame_clock = true;
  plat::Engine engine(ec);
  plat::SdlDisplay display;
  plat::DisplayOptions opt;
  opt.headless = true;
  opt.width = 1280;
  opt.height = 720;
  std::string error;
  if (!display.open(opt, error)) {
    std::fprintf(stderr, "bench_physics_particles: %s\n", error.c_str());
    return 1;
  }
  auto gfx = std::make_shared<plat::GlGraphics>(dir.string(), 1280, 720);
  if (!gfx->init(error)) {
    std::fprintf(stderr, "bench_physics_particles: %s\n", error.c_str());
    return 1;
  }
  engine.set_graphics(gfx);
  plat::RoomDef& r = engine.define_room("rm_particles", 1280, 720);
  // Blue is the high byte: blue 58, green 31, red 20.
  r.background_colour = 0x3A1F14;  // a dark blue
  engine.start("rm_particles");
  plat::View& v = engine.view();
  v.w = 1280, v.h = 720, v.port_w = 1280, v.port_h = 720;
  // Drawn again with this backend, since an image number means something only to the graphics
  // object that issued it.
  const int note = make_note(*gfx);
  particle_scene(engine, note);
  for (int i = 0; i < 400; ++i) engine.frame();
  glFinish();
  double total = 0;
  std::uint64_t calls = 0;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = clk::now();
    engine.frame();
    // Brings the GPU's work into the figure; the same scene timed without OpenGL ES gives the part
    // spent on updates and batches.
    glFinish();
    total += ms_since(t0);
    calls += gfx->frame_draw_calls();
  }
  std::printf("  drawn by OpenGL ES at 1280x720 headless: %.3f ms per frame, %.2f draw calls per frame\n",
              total / frames, static_cast<double>(calls) / frames);

  if (shot) {
    // The five shapes and the note, each bursting in a three-colour gradient; the
    // flares add.
    engine.with<bench_source>([&](bench_source& s) { engine.destroy(&s); });
    engine.frame();
    const plat::ParticleShape shapes[5] = {plat::ParticleShape::Pixel, plat::ParticleShape::Disk,
                                           plat::ParticleShape::Sphere, plat::ParticleShape::Flare,
                                           plat::ParticleShape::Ring};
    // One column per source, read downwards as start, middle and end: column 0 goes from yellow
    // through green to red. The sixth column belongs to the note, which has no entry in shapes.
    const plat::Colour from[6] = {0x00FFFF, 0x0000FF, 0x00FF00, 0x00FF00, 0xFFFFFF, 0x0080FF};
    const plat::Colour mid[6] = {0x00FF00, 0xFF00FF, 0xFFFF00, 0x80FF80, 0x00C0FF, 0xFF8000};
    const plat::Colour to[6] = {0x0000FF, 0xFFFF00, 0x0000FF, 0x80FFFF, 0xFF0080, 0x8000FF};
    for (int k = 0; k < 6; ++k) {
      // Six sources 208 apart run from x = 120 to 1160, leaving equal margins of 120 in the
      // 1280-wide view.
      bench_source* s = engine.create<bench_source>(120 + k * 208, 360, 0);
      s->sys = plat::ParticleSystem(*s, 0);
      if (k < 5) {
        s->a.set_shape(shapes[k]);
      } else {
        s->a.set_image(note, plat::ParticleFrames::First);
      }
      const bool pixel = k == 0;
      // The size is a scale on the shape's own image, and a pixel is so small that it needs about
      // ten times the scale to show.
      s->a.set_size(pixel ? 3 : 0.35, pixel ? 5 : 0.7);
      s->a.set_colour(from[k], mid[k], to[k]);
      s->a.set_alpha(1, 0.9, 0.3);
      s->a.set_speed(0.8, 2.6, -0.01);
      s->a.set_direction(0, 360);
      s->a.set_orientation(-30, 30);
      s->a.set_life(40, 70);
      s->a.set_additive(k == 3);
      s->each_frame = [](bench_source& src) {
        // Six particles every fourth frame, kept sparse so that single shapes can be made out.
        if (plat::eng().frame_number() % 4 == 0) src.sys.burst(src.a, src.x, src.y, 6);
      };
    }
    // 60 frames give about fifteen bursts with lives of 40 to 70, so the picture holds particles
    // of every age and shows the whole gradient.
    for (int i = 0; i < 60; ++i) engine.frame();
    if (!gfx->save_screen_png(shot, error)) std::fprintf(stderr, "bench_physics_particles: %s\n", error.c_str());
  }
  std::error_code rm;
  fs::remove_all(dir, rm);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  // Each bench has its own local engine, which is gone before the next one starts. Only the last
  // needs a display, so the first two print their results even where none opens, and its status
  // becomes the exit code.
  physics_bench(frames);
  particle_update_bench(frames);
  return particle_draw_bench(frames, argc > 2 ? argv[2] : nullptr);
}
