#pragma once
// The hint rows that need nothing but the shell, put in every new table. They are
// apart from the table so that the table knows nothing of the controller and the hand.
#include "shell/hints/hint_rules.h"

void add_shell_hint_rows(HintTable& table);
