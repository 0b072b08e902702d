#pragma once
// The fifty built-in levels: defines "birds_attack_0" to "birds_attack_49" in
// the keyed table (eng().vars()), each a level record as JSON text. The level
// builder runs it before every lookup.
void wingtoss_levels();
