#pragma once
// The open picture `col_numb`: its outline (`spr_contours`, drawn over the
// regions), the palette board and the picture's frame; it makes the regions and
// saves them.
//
// Files, N the picture's number: "colN.ini" [main] "colK" the tint of region K
// (0 or anything but a whole number 1 to 16777215 reads as white); "colN.png"
// the painted picture, 636 x 385, its box's top-left corner at (0, 0). Both
// replaced atomically at every tap.
//
// Timers: 0 the completion check, every 10 frames until the praise; 1 brings
// `btn_next` 10 frames after the praise. At room end the textures of the
// built-in images are flushed, so the region sets of visited pictures do not
// pile up.
#include <string>
#include <vector>

#include "platform/gfx/collision.h"
#include "platform/runtime/instance.h"

class picture : public plat::Instance {
  OBJECT(picture, plat::Instance)

 public:
  static constexpr double kDepth = -199.9;  // just behind the swatches: the board stays under them
  static constexpr int kWhite = 16777215;
  static constexpr int kCheckEvery = 10;

  void on_create() override;
  void on_timer(int n) override;
  void on_draw() override;
  void on_room_end() override;

  // Writes "colN.ini" and "colN.png" from the regions as they are now.
  void save();
  // The picture's box: its whole outline frame.
  plat::Box box() const;
  int number() const { return static_cast<int>(image_index); }
  // The saved image drawn into a new target (the caller frees it); -1 when none
  // can be made.
  int render_target();

  int sprr = -1;  // the picture's region set; -1 none
  int cnt = 0;    // regions tapped at the last check

 private:
  void save_png();
  // Each region frame's solid box in frame pixels (empty while the pixels are unknown):
  // only that part of a frame is drawn into the saved image.
  const std::vector<plat::Box>& region_boxes();

  std::vector<plat::Box> boxes_;
  bool boxes_known_ = false;
};

// A stored tint as a colour: a whole number 1 to 16777215, anything else white.
int g5_stored_tint(const std::string& text);
// "col" + N + ext, in the data folder.
std::string g5_file(int picture, const std::string& ext);
