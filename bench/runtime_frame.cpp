// Cost of one whole frame of the runtime: idle instances, and instances busy with
// timers and custom events.
#include <benchmark/benchmark.h>

#include "platform/runtime/engine.h"

namespace {

class idle : public plat::Instance {
  OBJECT(idle, plat::Instance)
};

class busy : public plat::Instance {
  OBJECT(busy, plat::Instance)

 public:
  int fired = 0;
  void on_create() override { alarm[0] = 1 + static_cast<int>(id() % 7); }
  void on_timer(int n) override {
    alarm[n] = 5;
    user_event(3);
  }
  void on_user_event(int n) override { fired += n; }
  void on_step() override {
    if (id() % 10 == 0) plat::eng().user_event_all<busy>(1 + static_cast<int>(fired % 2));
  }
};

template <class T>
void frame_with(benchmark::State& state) {
  plat::EngineConfig cfg;
  cfg.seeded = true;
  cfg.frame_clock = true;
  plat::Engine engine(cfg);
  engine.define_room("bench");
  engine.start("bench");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine.create<T>(i % 1024, i % 575, i % 17);
  for (auto _ : state) engine.frame();
  state.counters["instances"] = n;
}

void BM_FrameIdle(benchmark::State& s) { frame_with<idle>(s); }
void BM_FrameTimersAndEvents(benchmark::State& s) { frame_with<busy>(s); }

}  // namespace

BENCHMARK(BM_FrameIdle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// A tenth of these raise an event on all of them each frame: 100 x 1,000 calls.
BENCHMARK(BM_FrameTimersAndEvents)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
