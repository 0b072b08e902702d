/*
 * Filters reports by folder, turns their parts into nested JSON text and hands them to the
 * analytics SDK; the text is built by hand, so escaping and closing braces are settled here.
 */
#include "services/analytics/send_event.h"

#include <cstdio>

#include "platform/runtime/engine.h"
#include "platform/services/analytics_sdk.h"
#include "shell/debug.h"
#include "shell/globals.h"

namespace {

// JSON string escaping of one part; other bytes (UTF-8 included) pass unchanged.
std::string escaped(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string quoted(const plat::Value& v) { return "\"" + escaped(plat::value_text(v)) + "\""; }

}  // namespace

bool can_send_event(const std::string& folder) {
  for (const std::string& f : shell_globals().allowed_metrica_folders) {
    if (f == folder) return true;
  }
  sd("$$ Didn't send metrica: " + folder);
  return false;
}

std::string event_json(const std::vector<plat::Value>& values) {
  const size_t n = values.size();
  // Values include the folder at index 0, which is not part of the text.
  if (n < 2 || n > 5) return {};
  if (n == 2) return "{" + quoted(values[1]) + ":\"\"}";
  // Keys are parts 1 to n-2, the last part is the innermost value.
  std::string text;
  // Each key opens one brace, and n - 2 are closed at the end: folder, A, B, C has n = 4, opens
  // two and gives {"A":{"B":"C"}}.
  for (size_t i = 1; i + 1 < n; ++i) text += "{" + quoted(values[i]) + ":";
  text += quoted(values[n - 1]);
  text.append(n - 2, '}');
  return text;
}

void send_event_values(const std::vector<plat::Value>& values) {
  if (values.empty()) return;
  const std::string folder = plat::value_text(values[0]);
  // Checked before the count, so a refused folder leaves its debug line even when there are too
  // many values.
  if (!can_send_event(folder)) return;
  if (values.size() > 5) return;
  auto& sdk = plat::eng().global<plat::AnalyticsSdk>();
  if (values.size() == 1) {
    sdk.report(folder);
  } else {
    sdk.report(folder, event_json(values));
  }
}
