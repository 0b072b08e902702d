#pragma once
// The game's debug lines; each call writes one line to the debug log.
#include <string>

// Writes the value as one line; returns 1.
double sd(const std::string& value);
double sd(double value);
// Writes "===========" repeated n times followed by the value; returns 1.
double ssd(const std::string& value, int n = 1);
double ssd(double value, int n = 1);
