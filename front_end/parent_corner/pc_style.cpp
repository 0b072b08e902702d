/*
 * Hands out the single engine-held style that its callers share and can change.
 */
#include "front_end/parent_corner/pc_style.h"

#include "platform/runtime/engine.h"

PcStyle &pc_style() { return plat::eng().global<PcStyle>(); }
