#pragma once
// Sound playback through the voice switch and the voice queue.
#include <string>

// A built-in sound by name; -1 when there is none.
int sound_named(const std::string& name);

// Plays a sound or voice clip; returns the playing sound's handle, or -1.
int snd(int sound, bool loop = false, bool queue = false, bool interrupt = false, const std::string& label = "");
