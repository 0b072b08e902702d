#include "services/open_url_hook.h"

#include "shell/debug.h"

void hook_open_url(const std::string& address) { sd("open url: " + address); }
