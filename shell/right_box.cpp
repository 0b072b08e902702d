/*
 * Gives the class a creation handler that does nothing.
 */
#include "shell/right_box.h"

void right_box::on_create() {}
