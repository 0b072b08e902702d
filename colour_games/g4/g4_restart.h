#pragma once
// One task of the right-colour game: three colour buttons at the right edge and one
// object at the left in the colour of one of them. Called by the room's creation code
// and by `restart_game` for room_g4.
//
// Layout (room units): buttons at (room width - 170, room height / 6 x k), k = 1, 3, 5,
// depth -2; the object at (room width / 3, room height / 2), 50 higher while ads are on,
// depth -1.
void g4_restart();
