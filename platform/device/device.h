#pragma once
// What the game asks of the device: its language, the network, installed apps,
// power saving and quitting. Platform settings stand in for what a desktop cannot tell.
#include <string>

namespace plat {

// Two lower-case letters (ISO 639-1) as the system reports them: the run's
// --device-language, else the first preferred locale, else "en".
std::string device_language();
// Platform setting [network] connected: 1 (default) or 0.
bool network_connected();
// Platform setting [apps] installed: a comma-separated list of store ids.
bool app_installed(const std::string& store_id);
// On lets the screen saver run; off keeps the screen awake.
void power_saving(bool on);
// Ends the run after this frame.
void device_quit();

}  // namespace plat
