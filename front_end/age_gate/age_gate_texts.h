#pragma once
// The age gate's six texts in English, German, Spanish, French, Italian, Polish and
// Portuguese. The language is `current_mod`, or the device language while it is "xx";
// any other code gives English. Each call sets `cur_render` and `cur_render_lang`.
#include <string>

enum class AgeText { Prompt, Confirm, Link, Title, Ok, Cancel };

std::string age_gate_text(AgeText which);
