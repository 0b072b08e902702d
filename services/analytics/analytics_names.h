#pragma once
// Texts that travel as analytics values: the screen names of rooms and the names of
// the colouring-book pictures.
#include <string>

// The screen name of a room, by its asset name ("room_g3" gives "ocean", both main
// menus "menu"); a room without a screen name goes by its asset name.
std::string get_room_name(const std::string& room);

// The name of colouring-book picture n (0 to 19); "неопознанное животное" for any other n.
std::string name_for_coloring_book(double n);
