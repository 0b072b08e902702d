#pragma once
// The gallery's scrolling list of five rows of four thumbnails. It has no image
// and works from the global presses and releases only: the first finger down
// drags the list, its release flings it with the mean of its last three moves
// (fewer than four samples: a fling under way goes on), and past either end it
// springs back. Numbers in room pixels, speeds in pixels a frame.
#include "shell/touch/mtObj.h"

class gallery_list_placer : public mtObj {
  OBJECT(gallery_list_placer, mtObj)

 public:
  static constexpr int kPictures = 20;
  static constexpr int kPerRow = 4;
  static constexpr double kPitch = 160;    // h
  static constexpr double kStretch = 100;  // how far past an end a drag may take it
  static constexpr double kMaxFling = 130;

  void on_create() override;
  void on_step() override;
  void on_global_press() override;
  void on_global_release() override;
  void on_room_end() override;

  int rows() const { return (kPictures + kPerRow - 1) / kPerRow; }
  // Where row n stands now, its spread at an overscrolled end included.
  double row_y(int n) const;
  // One frame of the list on its fields alone (steps 1 to 5).
  void scroll();

  double h = kPitch, stretch = kStretch;
  double dy = 0;   // 0 shows the first row at the top; negative moves the list up
  double her = 0;  // the lowest resting dy
  int drag = 0;
  int drag_by = -1;   // the dragging finger
  double grab_y = 0;  // the finger's y less dy at the press
  double spee = 0;
  double sp1 = 0, sp2 = 0, sp3 = 0,
         sp4 = 0;  // the finger's y in the last four frames, newest last
};

// Places row `row` from its list's fields.
void fix_dy(class gallery_list_item& row, const gallery_list_placer& list);
