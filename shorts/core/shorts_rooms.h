#pragma once
// The creation code of the scene rooms rm_short_0_land to rm_short_19_land, one
// template for all twenty: the view fitted, scene 1's own touch pool, the scene's
// controller at the room centre, the back button, the end bar with next and restart
// (while the end bar's remote group is on), and the repeat-task button above the stage.
// Once the debug room has been opened in the run, its progress overlay too.
// Scene 1 uses its copies of the pool and the four buttons when their types are
// registered by name.
namespace plat {
class Engine;
}

// Builds scene `scene`'s objects in the room now current.
void create_short_room(int scene);

// Sets the creation code of the twenty scene rooms and registers the shorts' types
// that others look up by name.
void register_shorts_core(plat::Engine& engine);
