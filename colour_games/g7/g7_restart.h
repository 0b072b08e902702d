#pragma once
// One task of the mix-colours game: the mixing can takes the next recipe (a random one
// on a visit's first task, then the fixed order 7, 4, 3, 5, 2, 6, 1 from position
// `levele`) and holds its first mixed colour (its second from the eighth task of the
// visit on); three paint cans at the right edge, one with the missing colour. Called by
// the room's creation code and by `restart_game` for room_g7. Without a mixing can it
// goes to the main menu in force instead.
//
// Layout (room units): the cans at (room width - 150, 100 / 270 / 440). The target voice
// comes 60 frames later, after the start voice on a visit's first task.
void g7_restart();
