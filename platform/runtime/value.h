#pragma once
// Loosely typed values for the places where the game stores data under run-time
// names or receives key-value maps from services (asynchronous answers).
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace plat {

using Value = std::variant<std::monostate, double, std::string>;
using ValueMap = std::map<std::string, Value>;

// A value as a number: a number as is, a text through the game's tolerant reading, none as 0.
double value_number(const Value& v);
// A value as text: a text as is, a number by the number-to-text rule, none as "".
std::string value_text(const Value& v);
inline bool value_is_text(const Value& v) { return std::holds_alternative<std::string>(v); }
inline bool value_is_number(const Value& v) { return std::holds_alternative<double>(v); }

// Looks a key up in a map; none when absent.
const Value* map_get(const ValueMap& m, const std::string& key);
std::string map_text(const ValueMap& m, const std::string& key, const std::string& fallback = "");
double map_number(const ValueMap& m, const std::string& key, double fallback = 0);

// The engine's number-to-text rule: a whole number without decimals ("5"),
// any other with two decimals ("0.50").
std::string num_text(double v);

}  // namespace plat
