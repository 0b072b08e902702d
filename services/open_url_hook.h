#pragma once
// Where the services open a web address: the device's opener (plat::open_url), which
// opens only http and https addresses and, headless, records and logs them.
#include <string>

void hook_open_url(const std::string& address);
