#include "services/promo/SPromo.h"

void SPromo::on_create() { persistent = true; }
