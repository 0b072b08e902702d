#pragma once
// Splits a text at every occurrence of a separator.
#include <string>
#include <vector>

#include "platform/runtime/value.h"

// The pieces of the text between separators, in order; always at least one piece.
// A separator at the end gives an empty last piece, two in a row an empty piece
// between them. Text and separator are converted to text first (numbers by the
// number-to-text rule); an empty separator gives the whole text as the one piece.
std::vector<std::string> string_split(const plat::Value& text, const plat::Value& separator);
