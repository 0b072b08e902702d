#pragma once
// The two analytics reports of a short, both under the folder "ab_tests", each sent
// once under "shorts" and once under the end bar's group "ab_test_bar_on".
#include <string>

inline constexpr const char* kShortsBarGroup = "ab_test_bar_on";

// "enter": {"shorts":{"game_dumps":{name:"enter"}}}, then the same under the group.
void short_game_start(const std::string& name);

// "end" under both, then the result r (1 when score >= weight, 0 when score <= 0, else
// 0.5) by scene and by colour under both. While the analytics controller's
// `shorts_first_play` is 1 the end also counts in `first_game_counter`.
void short_game_end(const std::string& name, const std::string& colour_name, double score, double weight);

// The result r of a score at a scene's weight.
double short_result(double score, double weight);
