#pragma once
// The outfit chosen in the outfit cabinet, as the bears of the games read it.
#include <optional>

// The outfit index 0-5 held in the outfit map's "skin" (a number or a one-digit
// text); nothing for "default" or anything else.
std::optional<int> outfit_index();

// The skin number the race and gun bears wear for outfit `index` ("skin_" + it): the
// outfit skin table 5, 2, 4, 6, 3, 1; 0 for an index outside 0-5.
int outfit_skin_number(int index);

// Chooses outfit `index`: "skin" = the index as a number in the outfit map, and the
// whole map written to "outfit_skin.dat". A failed write keeps the map in memory and
// writes one debug line; false then.
bool save_outfit(int index);
