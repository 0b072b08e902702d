/*
 * Keeps the background instance alive across room changes by making it persistent.
 */
#include "shell/bg.h"

void bg::on_create() { persistent = true; }
