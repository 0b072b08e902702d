#pragma once
// What the game asks of the device: its language, the network, installed apps,
// power saving and quitting. Platform settings stand in for what a desktop cannot tell.
#include <string>
#include <vector>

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

// The current year by the system clock; the platform setting [device] year, when set,
// gives it instead (tests and screenshots show fixed years).
int current_year();

// Opens a web address in the desktop's browser ("xdg-open", started without a shell).
// Only http and https addresses (scheme in any case) with no blank or control
// character are opened; any other is refused with the line "open url refused: <it>".
// Headless runs start nothing: the address is kept in opened_urls() and logged as
// "open url: <it>". Returns whether it was accepted.
bool open_url(const std::string& address);
// The addresses open_url accepted in a headless run, in order.
const std::vector<std::string>& opened_urls();

// A message for the developer: SDL's simple message box over the game's window on the
// desktop; headless (and when no box can be shown) the debug line "message box: <text>".
void message_box(const std::string& text);

}  // namespace plat
