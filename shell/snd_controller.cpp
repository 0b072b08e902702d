/*
 * Makes the object persistent at creation, so it survives room changes.
 */
#include "shell/snd_controller.h"

void snd_controller::on_create() { persistent = true; }
