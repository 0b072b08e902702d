#pragma once
// The one road from room to room: refuses the start room (and unknown rooms), frees
// the run-time images, records the target in `room_next_` and asks for the change,
// which takes effect when the current event phase has run.
#include <string_view>

void room_goto_f(std::string_view room);
