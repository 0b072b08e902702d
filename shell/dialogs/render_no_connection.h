#pragma once
// The no-connection text: in the language being downloaded (`language_to_load`) when
// `for_download`, else in the language in force; English for any code it does not
// list. Sets `cur_render` to "render_no_connection".
#include <string>

std::string render_no_connection(bool for_download);
