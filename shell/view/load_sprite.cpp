/*
 * Keeps image handles in two places: under a text key for reuse, and in a list for release.
 * load_sprite tries the key, then loads by file kind, queues what succeeded and stores the result
 * under the key either way. free_res empties the list but leaves the keys, so a stored handle may
 * be dead and has to be checked before reuse.
 */
#include "shell/view/load_sprite.h"

#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/debug.h"
#include "shell/globals.h"

namespace {

// 0 the low edge, 1 the middle, 2 the high edge, anything else pixels.
double origin(double code, int size) {
  if (code == 0) return 0;
  // Whole-number division: a size of 25 gives 12, not 12.5.
  if (code == 1) return size / 2;
  if (code == 2) return size;
  return code;
}

int cached(const std::string& key) {
  const plat::Value* v = plat::map_get(plat::eng().vars(), key);
  if (!v || !plat::value_is_number(*v)) return -1;
  const int image = static_cast<int>(plat::value_number(*v));
  // free_res deletes images without touching the keys, so the handle must be tested here; -1 makes
  // the caller load again.
  return plat::eng().gfx().image_exists(image) ? image : -1;
}

}  // namespace

int load_animation(const std::string& path) {
  plat::Graphics& g = plat::eng().gfx();
  const std::string file = plat::read_path(path);
  if (file.empty()) return g.gear();
  // The library gives the image its mask: the animations' bounding boxes, one for all frames.
  const int image = plat::skeletons().load(g, file, path);
  return image < 0 ? g.gear() : image;
}

int load_sprite(const std::string& key, const std::string& path, double xorig, double yorig, bool force,
                int frames) {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  // Forcing gives the key a new handle; the image it held before is not deleted here.
  if (!force) {
    if (const int image = cached(key); image >= 0) return image;
  }

  const bool skeleton = path.find(".json") != std::string::npos;
  int image = g.gear();
  if (skeleton) {
    image = load_animation(path);
  } else {
    const std::string file = plat::read_path(path);
    if (!file.empty()) image = g.load_image(file, frames, false, false, 0, 0);
    if (image == g.gear() || !g.image_exists(image)) {
      image = g.gear();
      sd("SPRITE LOAD FATAL ERROR! " + key + " file: " + path);
    }
  }

  // The gear image is the shared fallback, so it is never queued for deletion.
  if (image != g.gear()) {
    if (!skeleton) g.set_image_origin(image, origin(xorig, g.image_width(image)), origin(yorig, g.image_height(image)));
    shell_globals().loaded_resources.push_back(image);
  }
  e.vars()[key] = static_cast<double>(image);
  return image;
}

void free_res() {
  plat::Graphics& g = plat::eng().gfx();
  std::deque<int>& list = shell_globals().loaded_resources;
  while (!list.empty()) {
    const int image = list.front();
    list.pop_front();
    if (image == g.gear() || !g.image_exists(image)) continue;
    // A skeleton is released through the library that loaded it, not as a plain image.
    if (plat::skeletons().is_skeleton(image)) {
      plat::skeletons().unload(g, image);
    } else {
      g.delete_image(image);
    }
  }
}
