#pragma once
// Developer overlay listing the sounds `snd` was asked to play by label. Nothing places
// one; a developer puts it in a room and passes labels to `snd`.
#include <string>
#include <vector>

#include "platform/runtime/instance.h"
#include "platform/runtime/value.h"

class snd_visualizer : public plat::Instance {
  OBJECT(snd_visualizer, plat::Instance)

 public:
  enum Kind { kShort = 0, kTimed = 1, kHeld = 2 };
  struct Entry {
    std::string label;
    int kind = kShort;
    int frames = 0;  // frames left (kinds 0 and 1)
  };

  void on_end_step() override;
  void on_room_end() override;
  void on_draw() override {}
  // Rows from y 400, 24 apart, in room coordinates.
  void on_draw_end() override;

  std::vector<Entry> arr_s;
};

// Lists a label on every overlay: alone for 20 frames ("S: "); with a value, until
// removed ("R: "); with a value and n, for n + 1 frames ("L: "). A label holding "msc"
// is not listed while the music is off.
void snd_vis_add(const std::string& label);
void snd_vis_add(const std::string& label, const plat::Value& value);
void snd_vis_add(const std::string& label, const plat::Value& value, int n);
// Removes every entry with the label from every overlay.
void snd_vis_del(const std::string& label);
