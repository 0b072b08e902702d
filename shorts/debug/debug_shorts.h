#pragma once
// The shorts' debug room `rm_sdebug`, a developer's tool: a button for each of the
// twenty scenes, an override switch with the twelve palette swatches that fixes the
// target colour of the shorts that follow, and the shorts' back button. The progress
// overlay `debug_prog` shows the learning store in the scene rooms once the room has
// been opened in the run. Only a developer build puts a way in on the old main menu.
#include <string>

#include "platform/runtime/instance.h"
#include "shell/touch/btn.h"

namespace plat {
class Engine;
}

inline constexpr const char* kDebugRoom = "rm_sdebug";

// Builds the room; prepares the shorts first when no launcher has run yet.
class debug_shorts : public plat::Instance {
  OBJECT(debug_shorts, plat::Instance)

 public:
  void on_create() override;
};

// Opens `rm` with the present target; nothing is picked.
class btn_debug : public btn {
  OBJECT(btn_debug, btn)

 public:
  static constexpr const char* kImage = "spr_debug_scene_btn";

  void on_create() override;
  void on_user_event(int n) override;
  void on_draw() override;

  std::string rm = kDebugRoom;
  int rm_num = -1;
};

// Turns the colour override on and off; on, the swatches stand below it.
class debug_shorts_col : public btn {
  OBJECT(debug_shorts_col, btn)

 public:
  static constexpr const char* kImage = "spr_debug_switch";

  void on_create() override;
  void on_user_event(int n) override;
  void on_draw() override;

 private:
  void make_swatches();
};

// One palette colour; pressed, it becomes the target.
class debug_btn_col : public btn {
  OBJECT(debug_btn_col, btn)

 public:
  static constexpr const char* kImage = "spr_debug_swatch";

  void on_create() override;
  void on_user_event(int n) override;
  void on_draw() override;

  int col = 16777215;
  std::string col_name = "white";
  bool choose_col = false;
};

// The store's progress and reminder counts in a scene room, for the colours of the
// scheduler's last draw.
class debug_prog : public plat::Instance {
  OBJECT(debug_prog, plat::Instance)

 public:
  static constexpr double kDepth = -2000;

  void on_draw() override;
};

// The room's creation code, the types others find by name and, in a developer build,
// the way in on the old main menu.
void register_shorts_debug(plat::Engine& engine);
