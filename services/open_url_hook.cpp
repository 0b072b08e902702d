/*
 * Hands the address unchanged to the device's opener, adding no check.
 */
#include "services/open_url_hook.h"

#include "platform/device/device.h"

void hook_open_url(const std::string& address) { plat::open_url(address); }
