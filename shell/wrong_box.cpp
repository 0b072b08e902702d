/*
 * Gives wrong_box an on_create that does nothing.
 */
#include "shell/wrong_box.h"

void wrong_box::on_create() {}
