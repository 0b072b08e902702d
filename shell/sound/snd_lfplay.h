#pragma once
// Plays a voice file of the language in force ("<code>/<name>", ".ogg" unless the name
// has an extension) and raises custom event `cb_ev` of `cb_obj` once when the line is
// over, `pd` frames after its end. Every line already playing through here stops first
// (its callback still comes). Returns the player, or nullptr when the line ended at once
// (voice switch off, file missing: the callback has been raised).
#include <string>

#include "shell/event_callback.h"
#include "shell/sound/fsnd.h"

fsnd* snd_lfplay(const std::string& name, EventCallback cb_obj = {}, int cb_ev = 0, int pd = 0);
