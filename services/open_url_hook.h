#pragma once
// Where the services open a web address: the platform's opener (plat::open_url), which
// opens http and https addresses only and, in headless runs, records and logs them.
#include <string>

void hook_open_url(const std::string& address);
