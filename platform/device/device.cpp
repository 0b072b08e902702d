/*
 * Answers the game's questions about the device and carries out its few requests. The run
 * configuration or the platform settings are asked first where they have a say, and SDL or the
 * operating system supplies the rest. The one thing remembered between calls is the list of
 * addresses that headless runs would have opened, which open_url fills and opened_urls hands back.
 */
#include "platform/device/device.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <thread>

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
  // A third letter means a longer code, which must not be cut: "fil_PH" gives "" here, where its
  // first two letters would name another language.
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

struct OpenedUrls {
  std::vector<std::string> list;
};

bool web_address(const std::string& a) {
  auto starts = [&a](const char* scheme) {
    const size_t n = std::char_traits<char>::length(scheme);
    if (a.size() <= n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != scheme[i]) return false;
    }
    return true;
  };
  if (!starts("http://") && !starts("https://")) return false;
  // As unsigned char, UTF-8 bytes above 0x7F pass; as negative chars they would count as below the
  // blank and be refused.
  for (unsigned char c : a) {
    if (c <= ' ' || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::string device_language() {
  const std::string& given = eng().global<RunConfig>().device_language;
  // A given language is returned as it stands, without going through language_of.
  if (!given.empty()) return given;
  std::string out;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the array with an entry whose language is null, so entry 0 can be read even when
    // the list is empty. The text is copied out before the array is freed.
    if (locales[0].language) out = language_of(locales[0].language);
    SDL_free(locales);
  }
  return out.empty() ? "en" : out;
}

bool network_connected() { return eng().global<Settings>().number("network", "connected", 1) != 0; }

bool app_installed(const std::string& store_id) {
  const std::string wanted = trimmed(store_id);
  // An empty id would otherwise match an empty setting or the gap in "a,,b".
  if (wanted.empty()) return false;
  const std::string list = eng().global<Settings>().text("apps", "installed", "");
  std::size_t pos = 0;
  // For "a, b" the items are "a" at 0 and " b" at 2, trimmed to "b"; pos then becomes 5, past the
  // size of 4, and the loop ends.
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

namespace plat {

int current_year() {
  const double set = eng().global<Settings>().number("device", "year", 0);
  // The default 0 lies outside the range, so an unset year falls through to the clock.
  if (set >= 1 && set <= 9999) return static_cast<int>(set);
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t.tm_year + 1900;
}

bool open_url(const std::string& address) {
  Engine& e = eng();
  if (!web_address(address)) {
    e.log().line("open url refused: " + address);
    return false;
  }
  // Comes after the address check, so a headless run refuses the same addresses as a desktop run.
  if (e.global<RunConfig>().headless) {
    e.global<OpenedUrls>().list.push_back(address);
    e.log().line("open url: " + address);
    return true;
  }
  std::string arg = address;
  char prog[] = "xdg-open";
  // The address is one argument of its own, so characters such as & or ; in it have no special
  // meaning. The array needs writable text, hence the copy in arg.
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, ::environ) != 0) {
    e.log().line("open url: xdg-open cannot be started");
    return false;
  }
  // Reaped off the frame thread: the browser may take its time to hand over.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

const std::vector<std::string>& opened_urls() { return eng().global<OpenedUrls>().list; }

void message_box(const std::string& text) {
  Engine& e = eng();
  // The headless test comes first, so such a run never reaches SDL and goes straight to the log.
  if (!e.global<RunConfig>().headless &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Colours", text.c_str(), SDL_GL_GetCurrentWindow()) == 0)
    return;
  e.log().line("message box: " + text);
}

}  // namespace plat
