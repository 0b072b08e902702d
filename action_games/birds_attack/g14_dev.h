#pragma once
// The developer's level editor, room_g14_dev: the lobby of the fifty levels, and the
// editor that places, drags, turns, recolours and deletes pieces with the physics
// paused, and saves the level into the level file or the built-in table's source.
// Driven by mouse and keys; its texts are the developer's.
#include <string>
#include <vector>

#include "platform/files/json_file.h"
#include "platform/runtime/instance.h"
#include "shell/touch/mtObj.h"

// The room's creation: the view, the palette, every instance suspended, the lobby.
void g14_dev_room_creation();

// Reads the mouse and keys itself: the touch pool is suspended while it stands.
class g14_lobby : public mtObj {
  OBJECT(g14_lobby, mtObj)

 public:
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  double cell = 0;
};

class g14_dev_controller : public mtObj {
  OBJECT(g14_dev_controller, mtObj)

 public:
  // What Shift and a click place: 0 to 10 the block shapes, 11 the target, 12 the plateau.
  static constexpr int kTarget = 11, kPlateau = 12, kPieces = 13;

  ~g14_dev_controller() override;
  void on_create() override;
  void on_step() override;
  void on_key_press(int key) override;
  void on_global_press() override;
  void on_global_release() override;
  void on_draw() override;
  void on_draw_gui() override;
  void on_room_end() override;

  // The level record of the pieces present.
  plat::Json record() const;
  // Saves the level and says how it went in a message box.
  void save();

  bool pause = true;
  double zoom_level = 1;
  double default_zoom_width = 0, default_zoom_height = 0;
  int selected_block = 0;
  double selected_block_rotation = 0;
  int selected_color = 0;
  plat::InstId sel = plat::kNoInstance;
  plat::InstId move_inst = plat::kNoInstance;
  std::vector<plat::InstId> selected_list;
  bool selection = false;
  double selection_rect[4] = {0, 0, 0, 0};
  bool move_selected_blocks = false;
  double selected_blocks_mouse_initial[2] = {0, 0};
  std::vector<std::pair<double, double>> selected_blocks_initial_coords;
  bool delete_blocks = false;
  std::vector<double> balls;
  bool help = false;

 private:
  void release();
  void place(double px, double py);
  bool shift() const;
  bool alt() const;
  int bg_ = -1;
};

// The developer build's way in, on the old main menu: straight into room_g14_dev.
class g14_dev_button : public mtObj {
  OBJECT(g14_dev_button, mtObj)

 public:
  void on_create() override;
  void on_touch_release_over() override;
  void on_draw() override;
};

// Saving a level record. Level-file mode merges it under the level's number into
// "wingtoss.json"; otherwise it replaces (or adds) the level's line in the table's
// source at `source`. The message the box shows: "Saved!" or "Not saved: <reason>".
std::string g14_save_to_level_file(const std::string& path, int level, const plat::Json& record);
std::string g14_save_to_source(const std::string& source, int level, const plat::Json& record);
// Where the table's source lies under a project folder.
std::string g14_table_source(const std::string& project_dir);
