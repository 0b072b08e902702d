#pragma once
namespace plat {
class Instance;
}

// Keeps an interface element at its edge of the fitted view. Mode 0 in a room that
// is not persistent moves it by the view's offset toward the nearer edge; any other
// mode, or a persistent room, leaves it.
void align_ui(plat::Instance& self, int mode);
