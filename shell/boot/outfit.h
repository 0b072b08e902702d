#pragma once
// The outfit chosen in the outfit cabinet, as the bears of the games read it.
#include <optional>

// The outfit index 0-5 held in the outfit map's "skin" (a number or a one-digit
// text); nothing for "default" or anything else.
std::optional<int> outfit_index();
