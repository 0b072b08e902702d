// A pack of about 100 MB served by the local test server, downloaded and extracted
// by the asset-pack service while the frame loop runs headless at 60 frames a second.
// Prints the worst frame time and the throughput (archive bytes over the time from
// download() to the "complete" answer).
//   bench_packs [megabytes]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/app/app.h"
#include "platform/device/asset_packs.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "platform/runtime/settings.h"
#include "tests/support/local_http_server.h"
#include "tests/support/pack_source.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mb = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 100;
  test::PackSource src;
  // Ten files that do not compress, stored: the archive is as large as its content.
  std::vector<test::ZipEntry> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({"big/" + std::to_string(i) + ".bin", test::noise(mb * 1024 * 1024 / 10, i + 1)});
  if (!src.add("bench_pack", entries, true)) {
    std::fprintf(stderr, "bench_packs: cannot write the archive\n");
    return 1;
  }
  entries.clear();
  const auto archive_bytes = std::filesystem::file_size(src.dir() + "/bench_pack.zip");
  test::ServeFolder opt;
  opt.root = src.dir();
  opt.lifetime_ms = 600000;
  test::LocalHttpServer server(opt);

  test::PackSource home;
  plat::Engine engine;
  plat::RunConfig rc;
  rc.headless = true;
  rc.data_dir = home.dir();
  plat::setup_engine(engine, rc);
  plat::use_graphics(engine, nullptr);
  engine.global<plat::Settings>().set("packs", "source", server.address("/"));
  engine.define_room("room_bench");
  engine.start("room_bench");

  bool done = false;
  std::string final_status;
  struct listener : plat::Instance {
    OBJECT(listener, plat::Instance)
   public:
    bool* done = nullptr;
    std::string* status = nullptr;
    void on_async(const plat::AsyncEvent& ev) override {
      const std::string s = plat::map_text(ev.map, "status");
      if (ev.kind == plat::AssetPacks::kAsyncKind && s != "download") {
        *done = true;
        *status = s;
      }
    }
  };
  engine.create<listener>(0, 0, 0, [&](listener& l) {
    l.done = &done;
    l.status = &final_status;
  });

  const auto t0 = Clock::now();
  const std::string answer = engine.global<plat::AssetPacks>().download("bench_pack");
  double worst = 0;
  long frames = 0, worst_at = 0;
  const auto frame_len = std::chrono::microseconds(1000000 / plat::kFps);
  auto next = Clock::now();
  while (!done && Clock::now() - t0 < std::chrono::minutes(5)) {
    const auto f0 = Clock::now();
    engine.frame();
    const double t = ms(Clock::now() - f0);
    if (t > worst) {
      worst = t;
      worst_at = frames;
    }
    ++frames;
    next += frame_len;
    std::this_thread::sleep_until(next);
  }
  const double seconds = ms(Clock::now() - t0) / 1000;
  std::printf("bench_packs: %s, answer %s, archive %.1f MB\n", final_status.c_str(), answer.c_str(),
              archive_bytes / 1e6);
  std::printf("  %ld frames, worst frame %.3f ms (frame %ld; the last one lands the pack), download and extraction "
              "%.2f s, %.1f MB/s\n",
              frames, worst, worst_at, seconds, archive_bytes / 1e6 / seconds);
  return final_status == "complete" ? 0 : 1;
}
