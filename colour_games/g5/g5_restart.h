#pragma once
// Builds the palette and the picture `col_numb` (the room's creation runs it).
void g5_restart();
