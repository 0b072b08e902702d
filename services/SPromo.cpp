/*
 * Makes its instance persistent at creation, so it lives through room changes.
 */
#include "services/SPromo.h"

void SPromo::on_create() { persistent = true; }
