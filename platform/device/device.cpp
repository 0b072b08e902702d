#include "platform/device/device.h"

#include <SDL.h>

#include <cctype>

#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "platform/runtime/settings.h"

namespace plat {

namespace {

// "pt_BR", "de-DE", "ro" -> "pt", "de", "ro"; "" when it does not start with two letters.
std::string language_of(const std::string& locale) {
  if (locale.size() < 2 || !std::isalpha(static_cast<unsigned char>(locale[0])) ||
      !std::isalpha(static_cast<unsigned char>(locale[1]))) {
    return {};
  }
  if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return {};
  std::string out = locale.substr(0, 2);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

std::string device_language() {
  const std::string& given = eng().global<RunConfig>().device_language;
  if (!given.empty()) return given;
  std::string out;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) out = language_of(locales[0].language);
    SDL_free(locales);
  }
  return out.empty() ? "en" : out;
}

bool network_connected() { return eng().global<Settings>().number("network", "connected", 1) != 0; }

bool app_installed(const std::string& store_id) {
  const std::string wanted = trimmed(store_id);
  if (wanted.empty()) return false;
  const std::string list = eng().global<Settings>().text("apps", "installed", "");
  std::size_t pos = 0;
  while (pos <= list.size()) {
    std::size_t end = list.find(',', pos);
    if (end == std::string::npos) end = list.size();
    if (trimmed(list.substr(pos, end - pos)) == wanted) return true;
    pos = end + 1;
  }
  return false;
}

void power_saving(bool on) {
  if (on) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void device_quit() { eng().quit(); }

}  // namespace plat
