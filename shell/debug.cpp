/*
 * Sends debug values to the engine's log; numbers are turned into text first, and a repeat count
 * of zero or less writes no bar.
 */
#include "shell/debug.h"

#include "platform/runtime/engine.h"

double sd(const std::string& value) {
  plat::eng().log().line(value);
  return 1;
}

double sd(double value) { return sd(plat::num_text(value)); }

double ssd(const std::string& value, int n) {
  std::string line;
  for (int i = 0; i < n; ++i) line += "===========";
  plat::eng().log().line(line + value);
  return 1;
}

double ssd(double value, int n) { return ssd(plat::num_text(value), n); }
