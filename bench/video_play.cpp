// The video player headless: the stand-in promo video and a 1280 x 720 one made here,
// each played to its end through the real frame loop on the OpenGL ES display. Prints
// the main thread's cost per frame for uploading and drawing the picture, and the
// worker's decoding time (with the conversion to RGBA) per picture.
//   bench_video
#include <GLES3/gl3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/app/app.h"
#include "platform/gfx/gl_graphics.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "platform/video/video_player.h"
#include "tools/asset_gen/video_maker.h"

namespace {

// Draws the video over the whole room, timed.
class video_screen : public plat::Instance {
  OBJECT(video_screen, plat::Instance)
 public:
  // The handle from VideoPlayer::open, set by play() before the first frame can draw.
  int video = 0;
  // Summed over the draws of one play; play() divides it by the frame count.
  double draw_ms = 0;
  bool ended = false;
  void on_async(const plat::AsyncEvent& ev) override {
    if (ev.kind != plat::VideoPlayer::kAsyncKind) return;
    const plat::Value* a = plat::map_get(ev.map, plat::VideoPlayer::kKey);
    // Any status other than "ready" ends the play, and once set the flag stays set; an event
    // without the key changes nothing. The event is not matched to a handle, which works because
    // play() has one video open at a time.
    ended = ended || (a && plat::value_text(*a) != "ready");
  }
  void on_draw() override {
    const auto t0 = std::chrono::steady_clock::now();
    plat::eng().global<plat::VideoPlayer>().draw(video, 0, 0, 1280, 720);
    draw_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
};

bool play(plat::Engine& e, const std::string& name, const char* title) {
  plat::VideoPlayer& p = e.global<plat::VideoPlayer>();
  const int v = p.open(name);
  // Handle 0 means the open failed; returning here leaves no instance or video to release.
  if (v == 0) {
    std::fprintf(stderr, "bench_video: %s does not open\n", name.c_str());
    return false;
  }
  video_screen* s = e.create<video_screen>(0, 0, 0);
  s->video = v;
  p.start(v);
  int frames = 0;
  const auto t0 = std::chrono::steady_clock::now();
  // The cap of 3,600 frames ends the loop even if no closing event arrives. The flag starts false,
  // so at least one frame runs and the divisions by frames below hold.
  while (!s->ended && frames < 60 * 60) {
    e.frame();
    // Waits for the GPU, so the wall time includes the rendering and no work queues up into the
    // next frame.
    glFinish();
    ++frames;
  }
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Read while the video is still open, as are the width and height below.
  const plat::VideoPlayer::Stats st = p.stats(v);
  std::printf("%s: %dx%d, %d frames of play, %d pictures decoded, %d uploaded\n", title, p.width(v), p.height(v),
              frames, st.decoded, st.uploads);
  // Both totals are shared out over frames, but upload time alone over pictures: 60 ms of uploads
  // and 30 ms of draws, in 60 frames with 30 uploads, print 1.500 and 2.000.
  std::printf("  main thread: %.3f ms per frame uploading and drawing the picture (upload %.3f ms per picture)\n",
              (st.upload_ms + s->draw_ms) / frames, st.uploads ? st.upload_ms / st.uploads : 0.0);
  std::printf("  worker: %.3f ms decoding and converting per picture; whole frame %.3f ms\n",
              st.decoded ? st.decode_ms / st.decoded : 0.0, wall / frames);
  p.close(v);
  // No frame runs between the close and this, so on_draw is not called with the closed handle.
  e.destroy(s);
  return true;
}

}  // namespace

int main() {
  // The final 0 keeps a driver already set in the environment. This has to come before the display
  // opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("colours-bench-video-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string error;
  if (!asset_gen::write_colour_video(dir / "hd.mp4", 1280, 720, 30,
                                     {{230, 40, 40}, {40, 200, 60}, {40, 80, 230}}, 1, error)) {
    std::fprintf(stderr, "bench_video: %s\n", error.c_str());
    return 1;
  }
  plat::EngineConfig ec;
  ec.frame_clock = true;
  ec.seeded = true;
  plat::Engine engine(ec);
  plat::RunConfig rc;
  rc.headless = true;
  rc.data_dir = dir.string();
  rc.asset_dir = COLOURS_BENCH_ASSET_DIR;
  plat::setup_engine(engine, rc);
  plat::SdlDisplay display;
  plat::DisplayOptions opt;
  opt.headless = true;
  if (!display.open(opt, error)) {
    std::fprintf(stderr, "bench_video: %s\n", error.c_str());
    return 1;
  }
  // Comes after the display is open, because OpenGL calls need a current context.
  auto gfx = std::make_shared<plat::GlGraphics>(COLOURS_BENCH_ASSET_DIR, opt.width, opt.height);
  if (!gfx->init(error)) {
    std::fprintf(stderr, "bench_video: %s\n", error.c_str());
    return 1;
  }
  engine.set_graphics(gfx);
  engine.define_room("rm_bench", 1280, 720);
  engine.start("rm_bench");
  plat::View& v = engine.view();
  // View and port have the same size, so one room unit is one pixel and the 1280 x 720 draw fills
  // the view.
  v.w = 1280, v.h = 720, v.port_w = 1280, v.port_h = 720;
  // A failure of the first video skips the second and makes the exit code 1.
  const bool ok = play(engine, "qb_promo.mp4", "video_play: the stand-in promo") &&
                  play(engine, "hd.mp4", "video_play: a 1280x720 video");
  // The error code overload does not throw, so a failed removal leaves the result as it is.
  std::error_code rm;
  fs::remove_all(dir, rm);
  return ok ? 0 : 1;
}
