#include "front_end/age_gate/age_input_controller.h"

void age_input_controller::on_create() { persistent = true; }
