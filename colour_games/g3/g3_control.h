#pragma once
// The ocean game's controller, placed in room_g3. Each task shows three to five frames
// of one creature kind, each in its own colour, and brings one creature at a time in
// the colour of a frame not yet filled, until every frame holds its creature.
//
// Custom event 2 starts a new task, custom event 1 brings the next creature; timer 0
// raises custom event 2.
#include <utility>
#include <vector>

#include "platform/runtime/instance.h"

struct G3TaskSize {
  int frames;
  double scale;
};

// The task size by the task's number in the visit (1, 2, ...).
G3TaskSize g3_task_size(int task);

// The frames' centres for `count` frames (3 or less uses the rows of 3; 5 at most),
// `layout` 0 to 2 and creature set 0 to 3; the tall set 2 stands its upper frames lower.
std::vector<std::pair<double, double>> random_pos(int count, int layout, int set);

class g3_control : public plat::Instance {
  OBJECT(g3_control, plat::Instance)

 public:
  static constexpr int kNewTask = 2;
  static constexpr int kNextCreature = 1;

  void on_create() override;
  void on_user_event(int n) override;
  void on_timer(int n) override;
  void on_room_start() override;

  int lvl_count = 0;   // tasks started in this visit
  double scale = 1;    // the task's piece scale
  int set = 0;         // the task's creature kind, 0 to 3

 private:
  void new_task();
  void next_creature();
  void bring_creature(const std::vector<int>& tints);
};
