/*
 * Makes the controller persistent at creation, so it lives through room changes.
 */
#include "services/Mediation.h"

void Mediation::on_create() { persistent = true; }
