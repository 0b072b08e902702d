// CPU cost per frame of 100 skeletons of 30 bones: advancing the animation, posing the
// bones and building the quads and triangle vertices that the renderer uploads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/skeleton/skeleton_state.h"

namespace {

// A tree of 30 bones (three arms of ten), each with a region slot, all bones keyed.
std::shared_ptr<plat::SkeletonData> make_skeleton(int bones) {
  auto d = std::make_shared<plat::SkeletonData>();
  d->atlas_w = d->atlas_h = 256;
  d->regions.push_back({"part", 0, 0, 32, 32});
  plat::AnimationData anim;
  anim.name = "idle";
  anim.frames = 60;
  for (int i = 0; i < bones; ++i) {
    plat::BoneData b;
    b.name = "b" + std::to_string(i);
    // Bones 1 to 3 hang from the root and each later bone from the one three before it, so bone 7
    // hangs from bone 4 and that from bone 1. A parent thus comes before its children in the list.
    b.parent = i == 0 ? -1 : (i <= 3 ? 0 : i - 3);
    b.x = i == 0 ? 0 : 20;
    d->bones.push_back(b);
    plat::SlotData s;
    s.name = "s" + std::to_string(i);
    s.bone = i;
    s.attachment = "part";
    d->slots.push_back(s);
    plat::BoneTimeline t;
    t.bone = i;
    // In all three tracks the key at frame 60 repeats the one at frame 0, so the motion closes
    // without a jump.
    t.rotate = {{0, 0}, {20, 15}, {40, -15}, {60, 0}};
    t.translate = {{0, 0, 0}, {30, 2, 3}, {60, 0, 0}};
    t.scale = {{0, 1, 1}, {30, 1.1, 0.9}, {60, 1, 1}};
    anim.bones.push_back(t);
  }
  plat::AttachmentData a;
  a.region = 0;
  a.width = a.height = 32;
  // One attachment list per slot, at the slot's own index; slots and bones are equally many. The
  // loop below files the region under "part", the name the slots ask for.
  d->skins.push_back({"default", std::vector<std::vector<std::pair<std::string, plat::AttachmentData>>>(bones)});
  for (auto& slot : d->skins[0].slots) slot.emplace_back("part", a);
  d->animations.push_back(anim);
  d->default_animation = "idle";
  return d;
}

void pose_and_draw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto data = make_skeleton(30);
  std::vector<plat::SkeletonState> skeletons;
  for (int i = 0; i < count; ++i) {
    skeletons.emplace_back(data, 1);
    // Start frames are spread over the 60 of the animation, so the poses differ: skeleton 75
    // starts at frame 15.
    skeletons.back().set_frame(i % 60);
  }
  std::vector<plat::DrawItem> items;
  std::vector<plat::Vertex> vertices;
  for (auto _ : state) {
    // Clearing keeps the capacity, so once the buffer has grown, later passes do not time its
    // allocation.
    vertices.clear();
    for (int i = 0; i < count; ++i) {
      plat::SkeletonState& s = skeletons[i];
      s.advance(1);
      items.clear();
      plat::Placement at{100.0 + i * 8, 300, i % 2 ? -1.0 : 1.0, 1, i * 3.0};
      s.draw_list(at, 1, {}, items);
      for (const plat::DrawItem& q : items) {
        // Two triangles that share corners 0 and 2, hence six vertices per quad.
        for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back({q.x[k], q.y[k], q.colour, q.alpha, q.u[k], q.v[k]});
      }
    }
    benchmark::DoNotOptimize(vertices.data());
  }
  state.counters["skeletons"] = count;
  // The buffer holds the last pass alone, so this is quads per frame: 18,000 vertices would give
  // 3,000.
  state.counters["quads"] = static_cast<double>(vertices.size() / 6);
}

BENCHMARK(pose_and_draw)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
