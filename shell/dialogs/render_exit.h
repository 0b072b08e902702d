#pragma once
// The exit dialog's text in the language in force; English for any code it does not
// list. Sets `cur_render` to "render_exit".
#include <string>

std::string render_exit();
