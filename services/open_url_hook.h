#pragma once
// Where the services open a web address. Until the web-address opener is plugged in it
// writes "open url: " + the address to the debug log and opens nothing.
#include <string>

void hook_open_url(const std::string& address);
