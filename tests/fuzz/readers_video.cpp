// The promo video, which real art or a pack may replace.
#include <chrono>
#include <thread>

#include "platform/runtime/engine.h"
#include "platform/video/video_player.h"
#include "tests/fuzz/fuzz.h"

namespace {

const fuzz::Add video({
    .name = "video",
    .corpus = {fuzz::asset("qb_promo.mp4")},
    .read =
        [](const std::string& path) {
          plat::VideoPlayer& p = plat::eng().global<plat::VideoPlayer>();
          const int v = p.open_file(path, "fuzz.mp4");
          if (v == 0) return;
          // Let the worker decode what it can ahead, then close it mid-way.
          for (int i = 0; i < 50 && p.stats(v).decoded < plat::VideoPlayer::kQueue; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          p.close(v);
        },
    .iterations = 300,
});

}  // namespace
