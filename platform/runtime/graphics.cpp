#include "platform/runtime/graphics.h"

#include <cmath>

#include "platform/runtime/instance.h"

namespace plat {

bool Graphics::advance_animation(Instance& inst) {
  int frames = image_exists(inst.sprite_index) ? image_frames(inst.sprite_index) : 0;
  if (frames <= 0 || inst.image_speed == 0) return false;
  inst.image_index += inst.image_speed;
  if (inst.image_index >= frames) {
    inst.image_index -= frames * std::floor(inst.image_index / frames);
    return true;
  }
  if (inst.image_index < 0) {
    inst.image_index += frames * std::ceil(-inst.image_index / frames);
    if (inst.image_index >= frames) inst.image_index = 0;
    return false;  // playing backwards reports no end
  }
  return false;
}

int RecordingGraphics::add_image(const std::string& name, int frames) {
  images_.push_back({name, frames});
  return static_cast<int>(images_.size());
}

bool RecordingGraphics::image_exists(int image) const {
  return image >= 1 && image <= static_cast<int>(images_.size());
}

int RecordingGraphics::image_frames(int image) const {
  return image_exists(image) ? images_[image - 1].frames : 0;
}

std::string RecordingGraphics::image_name(int image) const {
  return image_exists(image) ? images_[image - 1].name : std::string();
}

int RecordingGraphics::find_image(const std::string& name) const {
  for (size_t i = 0; i < images_.size(); ++i) {
    if (images_[i].name == name) return static_cast<int>(i) + 1;
  }
  return -1;
}

void RecordingGraphics::draw_instance(const Instance& inst) { drawn.push_back(inst.object_name()); }

}  // namespace plat
