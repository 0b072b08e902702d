#pragma once
// One feed-the-animals task: a grey animal of the "apple_game" pack on its spot and
// 3, 4, then 5 apples on the tree, one of them in the animal's colour. Called by the
// controller for the first task and by `restart_game` for room_g6. Without the
// background, or when the animal's skeleton is missing or lacks its animations, the
// game leaves for the main menu in force.
#include <array>
#include <utility>

namespace g6 {

inline constexpr double kSpotX = 230, kSpotY = 350;  // the animal's feet
inline constexpr std::array<std::pair<double, double>, 5> kAppleSpots{
    {{642, 156}, {778, 64}, {934, 124}, {900, 278}, {720, 284}}};
inline constexpr int kMaxRecent = 15;  // the recent animals are forgotten once this many

}  // namespace g6

void g6_restart();
