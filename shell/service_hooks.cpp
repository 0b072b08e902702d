/*
 * Returns the ServiceHooks object of the running engine, which its callers share.
 */
#include "shell/service_hooks.h"

#include "platform/runtime/engine.h"

ServiceHooks& service_hooks() { return plat::eng().global<ServiceHooks>(); }
