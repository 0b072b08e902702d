#include "shell/snd.h"

// Silent until the mixer and the voice queue land.
int sound_named(const std::string&) { return -1; }

int snd(int, bool, bool, bool, const std::string&) { return -1; }
