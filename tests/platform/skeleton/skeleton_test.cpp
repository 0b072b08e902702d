/*
 * Tests skeletal animation on a small arm skeleton written to a temporary folder. Engine tests
 * attach it to an instance and run frames, which leads from the graphics backend through the
 * skeleton library to the instance's event handlers. State tests drive a SkeletonState alone and
 * compare poses, colours, draw items and hit boxes with values worked out by hand from kArm, so
 * changing its numbers breaks them. Load tests damage that JSON one edit at a time and look for
 * the reason in the error. The last test checks the animation names and lengths of the game's
 * asset skeletons.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using plat::Placement;
using plat::SkeletonState;

// root -> upper -> lower (100 px along upper's x axis). The bounding box is lopsided
// (x -20..60) so that mirroring shows.
const char* kArm = R"({
  "name": "arm",
  "atlas": {"image": "arm.png", "regions": {"body": [0, 0, 32, 32], "hand": [32, 0, 32, 32]}},
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root"},
    {"name": "lower", "parent": "upper", "x": 100}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "lower", "attachment": "hand"},
    {"name": "hit", "bone": "root", "attachment": "hit"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"y": -50, "width": 100, "height": 100}},
      "hand": {"hand": {}, "fist": {"region": "hand", "width": 10, "height": 10}},
      "hit": {"hit": {"type": "bbox", "vertices": [-20, -100, 60, -100, 60, 0, -20, 0]}}
    },
    "red": {"hand": {"hand": {"region": "body"}}}
  },
  "animations": {
    "wave": {"frames": 30, "bones": {"upper": {"rotate": [{"frame": 0, "angle": 0}, {"frame": 30, "angle": 90}]}},
             "events": [{"frame": 10, "name": "down"}]},
    "walk": {"frames": 20, "bones": {"root": {"translate": [{"frame": 0, "x": 0, "y": 0}, {"frame": 20, "x": 40, "y": 0}]}}},
    "fade": {"frames": 10, "slots": {"hand": {"colour": [{"frame": 0, "colour": "#FFFFFF", "alpha": 1},
                                                        {"frame": 10, "colour": "#FFFFFF", "alpha": 0}],
                                              "attachment": [{"frame": 5, "name": "fist"}]}}},
    "raise": {"frames": 10, "bones": {"lower": {"rotate": [{"frame": 0, "angle": 0}, {"frame": 10, "angle": -90}]}}}
  },
  "default_animation": "wave"
})";

// Returns void because the ASSERT macros need it. A failed assert leaves just this helper, not the
// test that called it.
void write_png(const fs::path& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  // All bits set gives opaque white whatever the byte order of the pixel format.
  SDL_FillRect(s, nullptr, 0xFFFFFFFF);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// The temporary stream is closed at the end of the statement, so the text is on disk before a
// loader opens the file.
void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A private folder holding the arm skeleton and its atlas for the lifetime of the object; the
// destructor deletes it with everything a test added.
struct Dir {
  fs::path path;
  Dir() {
    // The process id separates test programs running at the same time, and the counter separates
    // several folders within one process.
    path = fs::temp_directory_path() / ("skeleton_test_" + std::to_string(::getpid()) + "_" + std::to_string(next()));
    fs::create_directories(path);
    // 64 by 32 pixels hold exactly the two 32 by 32 regions that kArm places side by side.
    write_png(path / "arm.png", 64, 32);
    write_text(path / "arm.json", kArm);
  }
  ~Dir() { fs::remove_all(path); }
  static int next() {
    static int n = 0;
    return ++n;
  }
  std::string file(const std::string& n) const { return (path / n).string(); }
};

// A failed load is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller then gets a null pointer.
std::shared_ptr<const plat::SkeletonData> arm_data(const Dir& dir) {
  plat::SkeletonLoad l = plat::load_skeleton_file(dir.file("arm.json"));
  EXPECT_TRUE(l.data) << l.error;
  return l.data;
}

// What a Graphics backend does for skeleton images, on top of the recording one.
class SkeletonGraphics : public plat::RecordingGraphics {
 public:
  // The choice is made from the sprite index on every call, so an instance can change between a
  // skeleton and a plain image at run time.
  bool advance_animation(plat::Instance& i) override {
    if (plat::skeletons().is_skeleton(i.sprite_index)) return plat::skeletons().advance(i);
    return RecordingGraphics::advance_animation(i);
  }
  void draw_instance(const plat::Instance& i) override {
    if (plat::skeletons().is_skeleton(i.sprite_index)) return plat::skeletons().draw(*this, i);
    RecordingGraphics::draw_instance(i);
  }
};

std::vector<std::string> g_log;

// Logs the handlers around the animation phase, so that a test can see where in the frame the
// skeleton events arrive.
class dancer : public plat::Instance {
  OBJECT(dancer, plat::Instance)

 public:
  std::string chain_to;
  void on_step() override { g_log.push_back("step"); }
  void on_end_step() override { g_log.push_back("end_step"); }
  void on_skeleton_event(const std::string& name) override { g_log.push_back("event " + name); }
  void on_animation_end() override {
    // The animation that ended is still current here.
    g_log.push_back("end " + skeleton->animation() + " at " + plat::num_text(skeleton->frame()));
    // Switching from inside the end handler must take effect at once: the test expects the new
    // animation at frame 0 in the same frame.
    if (!chain_to.empty()) skeleton->set_animation(chain_to);
  }
};

// Puts the recording backend into an engine and loads the arm through the shared skeleton library.
// The folder is declared before the engine, so it is removed after the engine is gone.
struct EngineFixture : ::testing::Test {
  Dir dir;
  plat::Engine engine;
  std::shared_ptr<SkeletonGraphics> gfx = std::make_shared<SkeletonGraphics>();
  int arm = -1;
  void SetUp() override {
    g_log.clear();
    // Must come before the load, which registers the skeleton as an image with this same backend.
    engine.set_graphics(gfx);
    engine.define_room("r");
    engine.start("r");
    arm = plat::skeletons().load(*gfx, dir.file("arm.json"), "spr_arm");
    ASSERT_GT(arm, 0) << plat::skeletons().error();
  }
  dancer* make() {
    return engine.create<dancer>(200, 300, 0, [&](dancer& d) { d.sprite_index = arm; });
  }
  // Log lines other than the step phases.
  static std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& l : g_log) {
      if (l != "step" && l != "end_step") out.push_back(l);
    }
    return out;
  }
};

TEST_F(EngineFixture, EndEventCarriesTheAnimationNameAndLoops) {
  dancer* d = make();
  d->chain_to = "walk";
  engine.frame();
  ASSERT_NE(d->skeleton, nullptr);
  EXPECT_EQ(d->skeleton->animation(), "wave");
  // With the frame above this makes 30, the length of "wave". The position has already wrapped
  // when the end is reported, hence "at 0" and not "at 30".
  for (int i = 1; i < 30; ++i) engine.frame();
  // Event keys and the end come in the animation phase, after step and before end step.
  std::vector<std::string> want = {"event down", "end wave at 0"};
  EXPECT_EQ(events(), want);
  auto end = std::find(g_log.begin(), g_log.end(), "end wave at 0");
  ASSERT_NE(end, g_log.end());
  EXPECT_EQ(*(end - 1), "step");
  EXPECT_EQ(*(end + 1), "end_step");
  EXPECT_EQ(d->skeleton->animation(), "walk");
  EXPECT_EQ(d->skeleton->frame(), 0);

  // Without a chain the animation loops and ends again at each pass.
  d->chain_to.clear();
  g_log.clear();
  // "walk" has 20 frames, so 40 steps from frame 0 end it twice.
  for (int i = 0; i < 40; ++i) engine.frame();
  want = {"end walk at 0", "end walk at 0"};
  EXPECT_EQ(events(), want);
}

TEST_F(EngineFixture, SpeedScalesHoldsAndPlaysBackwardsWithoutEnd) {
  dancer* d = make();
  d->image_speed = 1.5;
  // 20 steps of 1.5 make 30, exactly one pass. The positions go from 9 to 10.5, so the event key
  // at 10 fires because it is crossed, not because a step lands on it.
  for (int i = 0; i < 20; ++i) engine.frame();
  EXPECT_EQ(events(), (std::vector<std::string>{"event down", "end wave at 0"}));

  g_log.clear();
  // Stopping works by setting image_speed to 0, so the ten frames that follow hold the pose and
  // log no event. Playback resumes when the speed is set again.
  plat::skeletons().stop_on_frame(*d, 12);
  EXPECT_EQ(d->image_speed, 0);
  for (int i = 0; i < 10; ++i) engine.frame();
  EXPECT_EQ(d->skeleton->frame(), 12);

  // Backwards: the key is passed again, the start is passed, no end is reported.
  d->image_speed = -1;
  for (int i = 0; i < 45; ++i) engine.frame();
  // 12 -> 0, wrap to 29 -> 0, wrap to 27: the key at 10 is passed twice.
  EXPECT_EQ(events(), (std::vector<std::string>{"event down", "event down"}));
  // 12 - 45 = -33, and adding the length of 30 twice gives 27.
  EXPECT_NEAR(d->skeleton->frame(), 27, 1e-9);
}

TEST_F(EngineFixture, DrawsThroughTexturedPrimitivesWithTheAtlas) {
  dancer* d = make();
  engine.frame();
  // Both quads share the atlas: one call of two triangles each.
  std::vector<std::string> textured;
  // The recording backend keeps each call as text that starts with the function name, so a prefix
  // picks out the textured draws.
  for (const auto& c : gfx->calls) {
    if (c.rfind("draw_primitive_textured ", 0) == 0) textured.push_back(c);
  }
  ASSERT_EQ(textured.size(), 1u) << ::testing::PrintToString(gfx->calls);
  EXPECT_NE(textured[0].find("arm"), std::string::npos) << textured[0];
  // Two quads of two triangles with three vertices each make 12. The bounding box slot "hit" adds
  // nothing to the draw.
  EXPECT_EQ(textured[0].substr(textured[0].size() - 3), " 12");
  // An instance switched to a plain image leaves the skeleton alone.
  d->sprite_index = gfx->add_image("spr_box", 4);
  engine.frame();
  // The library must drop its state for the instance once a frame has run with a plain image.
  EXPECT_EQ(plat::skeletons().state(*d), nullptr);
}

TEST_F(EngineFixture, ImageTakesTheSetupBoundsAndOriginMovesTheRoot) {
  // body -50..50 x -100..0, hand 84..116 x -16..16 at the lower bone.
  EXPECT_EQ(gfx->image_width(arm), 166);
  EXPECT_EQ(gfx->image_height(arm), 116);
  const plat::ImageInfo* info = gfx->image_info(arm);
  EXPECT_EQ(info->kind, plat::ImageKind::Skeleton);
  EXPECT_EQ(info->xorig, 50);
  EXPECT_EQ(info->yorig, 100);
  EXPECT_EQ(info->bounds, plat::MaskBounds::Manual);

  dancer* d = make();
  // Middle of the bottom edge of the setup pose on the instance's position.
  gfx->set_image_origin(arm, gfx->image_width(arm) / 2.0, gfx->image_height(arm));
  auto root = plat::skeletons().bone_world(*gfx, *d, "root");
  ASSERT_TRUE(root);
  EXPECT_NEAR(root->x, 200 - (83 - 50), 1e-9);
  EXPECT_NEAR(root->y, 300 - 16, 1e-9);
}

// --- The state on its own ---

struct StateFixture : ::testing::Test {
  Dir dir;
  std::shared_ptr<const plat::SkeletonData> data = arm_data(dir);
  SkeletonState s{data, 7};
};

TEST_F(StateFixture, FrameControlInFramesOfOneSixtiethSecond) {
  EXPECT_EQ(s.frame_count("wave"), 30);
  EXPECT_EQ(s.frame_count("walk"), 20);
  EXPECT_EQ(s.frame_count("nope"), 0);
  for (int i = 0; i < 15; ++i) s.advance(1);
  EXPECT_EQ(s.frame(), 15);
  // The key frames turn "upper" from 0 to 90 degrees over 30 frames, 3 degrees a frame: 45 at
  // frame 15 and 18 at frame 6.
  EXPECT_NEAR(s.bone_local("upper")->rotation, 45, 1e-9);
  s.set_frame(6);
  EXPECT_NEAR(s.bone_local("upper")->rotation, 18, 1e-9);
  s.advance(0);
  EXPECT_EQ(s.frame(), 6);
  s.set_frame(99);  // past the end: the last frame
  EXPECT_EQ(s.frame(), 29);
  // A fresh animation starts from frame 0, also when it is the current one.
  s.set_animation("wave");
  EXPECT_EQ(s.frame(), 0);
}

TEST_F(StateFixture, TracksPlayOnceOverTrackZeroAndHold) {
  ASSERT_TRUE(s.set_track(1, "raise"));
  // Track 7 is refused, and so is track 0, which plays the current animation.
  EXPECT_FALSE(s.set_track(7, "raise"));
  EXPECT_FALSE(s.set_track(0, "raise"));
  std::vector<plat::SkeletonEvent> all;
  // 35 steps take track 0 once around to frame 5, where "upper" stands at 15 degrees. Track 1
  // stops at 10, the length of "raise", and reports no end of its own.
  for (int i = 0; i < 35; ++i) {
    for (auto& e : s.advance(1)) all.push_back(e);
  }
  // Track 1 holds its last pose; track 0 went on and looped (one end, from track 0).
  EXPECT_EQ(s.track_frame(1), 10);
  EXPECT_NEAR(s.bone_local("lower")->rotation, -90, 1e-9);
  EXPECT_EQ(s.frame(), 5);
  EXPECT_NEAR(s.bone_local("upper")->rotation, 15, 1e-9);
  int ends = 0;
  // The end flag counts as 0 or 1, so the sum is the number of end events.
  for (auto& e : all) ends += e.end;
  EXPECT_EQ(ends, 1);
  // Both rotations add up on the hand: upper +15, lower -90 -> world -75.
  EXPECT_NEAR(s.bone_world("lower", {})->angle, -75, 1e-9);
  s.clear_track(1);
  // "wave" has no keys for this bone, so without the track it falls back to its setup rotation.
  EXPECT_NEAR(s.bone_local("lower")->rotation, 0, 1e-9);
}

TEST_F(StateFixture, SlotColoursAndImageAttachmentsSurviveAnimationAndSkin) {
  // The overrides are set before the animation and the skin change, since the point is that
  // neither of those resets them. In these colour numbers red is the lowest byte and green the one
  // above it.
  ASSERT_TRUE(s.set_slot_colour("body", 255, 0.5));  // red
  plat::ImageAttachment icon;
  icon.name = "c_icon";
  icon.image = 42;
  icon.width = 20;
  icon.height = 10;
  icon.colour = 65280;  // green
  ASSERT_TRUE(s.set_slot_image("hand", icon));
  ASSERT_TRUE(s.set_slot_hidden("hit", true));

  s.set_animation("fade");
  ASSERT_TRUE(s.set_skin("red"));
  for (int i = 0; i < 7; ++i) s.advance(1);  // past the "fist" key

  EXPECT_EQ(s.slot_colour("body"), std::make_pair(255, 0.5));
  std::vector<plat::DrawItem> items;
  s.draw_list({}, 1, {}, items);
  // Just the body and the hand are drawn; "hit" is a bounding box and is hidden here as well.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].image, 1);
  EXPECT_EQ(items[0].colour, 255);
  EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
  // The code-set picture replaces the animation's attachment and keeps its colour, under
  // the slot's animated alpha (0.3 at frame 7).
  EXPECT_EQ(items[1].image, 42);
  EXPECT_EQ(items[1].colour, 65280);
  EXPECT_NEAR(items[1].alpha, 0.3, 1e-6);
  // The first two corners span the top or bottom edge of the quad, so their distance is the width
  // of the picture. "fade" turns no bone, which keeps that edge level.
  EXPECT_NEAR(items[1].x[1] - items[1].x[0], 20, 1e-4);

  // Without the picture the animation's attachment shows again (the fist, 10 px).
  s.clear_slot_image("hand");
  items.clear();
  s.draw_list({}, 1, {}, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NEAR(items[1].x[1] - items[1].x[0], 10, 1e-4);
}

TEST_F(StateFixture, SkinSwapsAttachmentsAndAtlasUvs) {
  std::vector<plat::DrawItem> items;
  s.draw_list({}, 1, {}, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FLOAT_EQ(items[1].u[0], 0.5f);  // "hand" region starts at x 32 of 64
  s.set_skin("red");
  items.clear();
  // The third argument is the atlas's rectangle within a larger texture. The "body" region covers
  // u 0 to 0.5 and v 0 to 1 of the atlas; mapped into u 0.5 to 1 and v 0 to 0.5 it gives u 0.5 to
  // 0.75 and v up to 0.5.
  s.draw_list({}, 1, {0.5f, 0, 1, 0.5f}, items);
  // "body" region, mapped into the atlas's own place in its texture.
  EXPECT_FLOAT_EQ(items[1].u[0], 0.5f);
  EXPECT_FLOAT_EQ(items[1].u[1], 0.75f);
  EXPECT_FLOAT_EQ(items[1].v[2], 0.5f);
  EXPECT_EQ(s.skin(), "red");
}

TEST_F(StateFixture, UnknownNamesChangeNothing) {
  // Moves off frame 0 first, so that a refused call that still restarted the animation would show
  // below.
  for (int i = 0; i < 5; ++i) s.advance(1);
  EXPECT_FALSE(s.set_animation("nope"));
  EXPECT_FALSE(s.set_track(2, "nope"));
  EXPECT_FALSE(s.set_skin("nope"));
  EXPECT_FALSE(s.set_slot_colour("nope", 0, 1));
  EXPECT_FALSE(s.set_slot_hidden("nope", true));
  EXPECT_FALSE(s.set_slot_image("nope", {}));
  EXPECT_FALSE(s.set_bone_x("nope", 1));
  EXPECT_FALSE(s.bone_world("nope", {}));
  EXPECT_FALSE(s.slot_colour("nope"));
  EXPECT_EQ(s.animation(), "wave");
  EXPECT_EQ(s.frame(), 5);
  EXPECT_EQ(s.skin(), "default");
  EXPECT_EQ(s.slot_names(), (std::vector<std::string>{"body", "hand", "hit"}));
}

TEST_F(StateFixture, BoneWorldPositionsFollowPoseAndPlacement) {
  for (int i = 0; i < 15; ++i) s.advance(1);  // upper turned 45 degrees counter-clockwise
  // The lower bone sits 100 along an arm turned by 45 degrees, so x and y are both 100 / sqrt(2),
  // about 70.7. Screen y grows downwards, which makes a counter-clockwise turn give a negative y.
  const double r = 100 / std::sqrt(2.0);
  struct Case {
    Placement at;
    double x, y, angle, scale;
  } cases[] = {
      {{}, r, -r, 45, 1},
      {{200, 300, 2, 2}, 200 + 2 * r, 300 - 2 * r, 45, 2},
      {{200, 300, -2, 2}, 200 - 2 * r, 300 - 2 * r, 135, 2},  // mirrored
      {{200, 300, 1, 1, 90}, 200 - r, 300 - r, 135, 1},        // turned a quarter more
  };
  for (const auto& c : cases) {
    auto b = s.bone_world("lower", c.at);
    ASSERT_TRUE(b);
    // Mirroring turns the angle of 45 into 180 - 45 = 135 and moves the bone to the left, while
    // the reported scale stays positive.
    EXPECT_NEAR(b->x, c.x, 1e-9);
    EXPECT_NEAR(b->y, c.y, 1e-9);
    EXPECT_NEAR(b->angle, c.angle, 1e-9);
    EXPECT_NEAR(b->scale_x, c.scale, 1e-9);
  }
  // A local override stays over the animation.
  ASSERT_TRUE(s.set_bone_x("upper", 10));
  s.advance(1);
  EXPECT_NEAR(s.bone_world("upper", {})->x, 10, 1e-9);
  // The override replaces the bone's x alone; its rotation goes on with the animation, 16 frames
  // of 3 degrees.
  EXPECT_NEAR(s.bone_local("upper")->rotation, 48, 1e-9);
}

TEST_F(StateFixture, MixBlendsBonesIntoTheNextAnimation) {
  for (int i = 0; i < 20; ++i) s.advance(1);  // wave at 60 degrees
  // The mix length has to be set before the animation changes, because the change is what starts
  // the blend.
  s.set_mix(10);
  s.set_animation("walk");
  for (int i = 0; i < 5; ++i) s.advance(1);
  // Halfway: wave (now at frame 25, 75 degrees) half gone, walk (frame 5, x 10) half in.
  EXPECT_NEAR(s.bone_local("upper")->rotation, 37.5, 1e-9);
  EXPECT_NEAR(s.bone_local("root")->x, 5, 1e-9);
  // After all ten mix frames "wave" has no weight left and "walk" stands alone at frame 10, where
  // x is 10 / 20 * 40 = 20.
  for (int i = 0; i < 5; ++i) s.advance(1);
  EXPECT_NEAR(s.bone_local("upper")->rotation, 0, 1e-9);
  EXPECT_NEAR(s.bone_local("root")->x, 20, 1e-9);
}

// The box in kArm covers x -20 to 60 and y -100 to 0 around the root. Placed at (100, 100) with x
// scale -2 it spans 100 - 120 = -20 to 100 + 40 = 140. A turn by 90 degrees maps (x, y) to (y,
// -x), which gives x 0 to 100 and y 40 to 120.
TEST_F(StateFixture, HitBoxFollowsScaleMirrorAndAngle) {
  struct Case {
    Placement at;
    plat::Bounds box;
    double in_x, in_y, out_x, out_y;
  } cases[] = {
      {{100, 100}, {80, 0, 160, 100}, 150, 50, 70, 50},
      {{100, 100, 2, 1}, {60, 0, 220, 100}, 210, 50, 50, 50},
      {{100, 100, -2, 1}, {-20, 0, 140, 100}, -10, 50, 150, 50},
      {{100, 100, 1, -1}, {80, 100, 160, 200}, 150, 150, 150, 50},
      {{100, 100, 1, 1, 90}, {0, 40, 100, 120}, 50, 110, 50, 30},
  };
  for (const auto& c : cases) {
    plat::HitBox h = s.hit_box(c.at);
    EXPECT_NEAR(h.box.x0, c.box.x0, 1e-9);
    EXPECT_NEAR(h.box.y0, c.box.y0, 1e-9);
    EXPECT_NEAR(h.box.x1, c.box.x1, 1e-9);
    EXPECT_NEAR(h.box.y1, c.box.y1, 1e-9);
    EXPECT_TRUE(h.contains(c.in_x, c.in_y));
    EXPECT_FALSE(h.contains(c.out_x, c.out_y));
  }
  // The box moves with the bone it hangs on.
  s.set_animation("walk");
  s.set_frame(10);
  // At frame 10 "walk" has moved the root by 20, so the left edge goes from 80 to 100.
  EXPECT_NEAR(s.hit_box({100, 100}).box.x0, 100, 1e-9);
  // A hidden box slot takes no touches: the setup rectangle stands in.
  s.set_slot_hidden("hit", true);
  EXPECT_TRUE(s.hit_box({100, 100}).contains(60, 50));
}

// --- Bad input ---

TEST(SkeletonLoad, BadFilesFailWithAReason) {
  Dir dir;
  json good = json::parse(kArm);
  // Each case makes one edit to the valid document and names a fragment the error must contain.
  // The "unknown parent" edit points at a bone that does exist but comes later in the list, since
  // parents have to be listed before their children.
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* says;
  } cases[] = {
      {"missing atlas image", [](json& j) { j["atlas"]["image"] = "gone.png"; }, "gone.png"},
      {"atlas outside its folder", [](json& j) { j["atlas"]["image"] = "../arm.png"; }, "file name beside"},
      {"atlas not a PNG", [](json& j) { j["atlas"]["image"] = "arm.json"; }, "not a PNG"},
      {"region outside atlas", [](json& j) { j["atlas"]["regions"]["body"] = {40, 0, 32, 32}; }, "outside"},
      {"unknown parent", [](json& j) { j["bones"][1]["parent"] = "lower"; }, "earlier bone"},
      {"no bones", [](json& j) { j["bones"] = json::array(); }, "at least one bone"},
      {"slot on missing bone", [](json& j) { j["slots"][0]["bone"] = "leg"; }, "leg"},
      {"skin of missing slot", [](json& j) { j["skins"]["red"]["tail"] = json::object(); }, "tail"},
      {"missing region", [](json& j) { j["skins"]["red"]["hand"]["hand"]["region"] = "foot"; }, "foot"},
      {"animation of missing bone", [](json& j) { j["animations"]["walk"]["bones"]["leg"] = json::object(); }, "leg"},
      {"no frames", [](json& j) { j["animations"]["walk"].erase("frames"); }, "frames"},
      {"key past the end", [](json& j) { j["animations"]["wave"]["events"][0]["frame"] = 31; }, "frame"},
      {"wrong type", [](json& j) { j["bones"][1]["x"] = "far"; }, "number"},
      {"bad colour", [](json& j) { j["slots"][0]["colour"] = "red"; }, "#RRGGBB"},
      {"unknown default", [](json& j) { j["default_animation"] = "dance"; }, "dance"},
      {"box of two points", [](json& j) { j["skins"]["default"]["hit"]["hit"]["vertices"] = {0, 0, 1, 1}; }, "three"},
  };
  for (const auto& c : cases) {
    // Works on a copy, so that an edit does not carry over into the next case.
    json j = good;
    c.edit(j);
    plat::SkeletonLoad l = plat::load_skeleton_json(j.dump(), dir.path.string());
    EXPECT_FALSE(l.data) << c.what;
    EXPECT_NE(l.error.find(c.says), std::string::npos) << c.what << ": " << l.error;
  }
  // Covers input that fails before any bone is read: empty text, cut-off JSON, and valid JSON of
  // the wrong type at the root or in the atlas.
  for (const char* text : {"", "{", "[1, 2]", "{\"atlas\": 3}", "null"}) {
    plat::SkeletonLoad l = plat::load_skeleton_json(text, dir.path.string());
    EXPECT_FALSE(l.data) << text;
    EXPECT_FALSE(l.error.empty()) << text;
  }
}

TEST(SkeletonLoad, LibraryReportsFailureAndLeavesNoImage) {
  Dir dir;
  plat::Engine engine;
  plat::Graphics& g = engine.gfx();
  write_text(dir.path / "broken.json", "{\"bones\": [");
  for (const std::string f : {"missing.json", "broken.json"}) {
    EXPECT_EQ(plat::skeletons().load(g, dir.file(f)), -1);
    EXPECT_NE(plat::skeletons().error().find(f), std::string::npos) << plat::skeletons().error();
  }
  EXPECT_EQ(g.find_image(dir.file("broken.json")), -1);
  // The returned list holds one entry per problem, here the absent index, and is empty on success.
  EXPECT_EQ(plat::skeletons().load_builtins(g, dir.path.string()).size(), 1u) << "no index here";
  int ok = plat::skeletons().load(g, dir.file("arm.json"));
  EXPECT_GT(ok, 0);
  // A successful load must clear the error left by the failed ones before it.
  EXPECT_TRUE(plat::skeletons().error().empty());
}

// --- The stand-in skeletons ---

TEST(StandInSkeletons, HaveTheAnimationsTheGameNames) {
  // The numbers are lower limits on the frame count. Since the last frame is the count minus one,
  // an animation that has to reach frame 30 needs at least 31.
  struct Case {
    std::string file;
    std::vector<std::pair<std::string, int>> at_least;  // animation, frames it must reach
  } cases[] = {
      {"skeletons/spr_game_over_bear.json", {{"action_1", 1}, {"idle", 1}, {"action_2", 1}}},
      // The colouring-book tap reaches frame 30 and jumps back to frame 12.
      {"skeletons/spr_hand_help.json",
       {{"action_0", 31}, {"action_1", 1}, {"action_2_0", 1}, {"action_2_1", 1}, {"action_2_2", 1}}},
      {"skeletons/spr_transition.json", {{"start", 1}, {"idle", 1}, {"end", 1}}},
      // The paws cover the screen at frame 34.
      {"sd/bear_transition/bear_paws_menu.json", {{"animation", 35}}},
  };
  plat::Engine engine;
  EXPECT_EQ(plat::skeletons().load_builtins(engine.gfx(), COLOURS_TEST_ASSET_DIR), std::vector<std::string>{});
  // Loading the built-in set registers its images under these plain names.
  for (const char* name : {"spr_game_over_bear", "spr_hand_help", "spr_transition"}) {
    const plat::ImageInfo* info = engine.gfx().image_info(engine.gfx().find_image(name));
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->kind, plat::ImageKind::Skeleton);
    EXPECT_TRUE(info->builtin);
  }
  for (const auto& c : cases) {
    // Loaded as the game loads them: from the asset dir, atlas and all.
    int image = plat::skeletons().load(engine.gfx(), std::string(COLOURS_TEST_ASSET_DIR) + "/" + c.file);
    ASSERT_GT(image, 0) << plat::skeletons().error();
    SkeletonState s(plat::skeletons().data(image));
    for (const auto& [anim, frames] : c.at_least) {
      EXPECT_GE(s.frame_count(anim), frames) << c.file << " " << anim;
    }
    EXPECT_GT(engine.gfx().image_width(image), 50) << c.file;
  }
}

}  // namespace
