#pragma once
// Small routines the whole game shares: membership tests, the mini-game room list,
// the skeletal-animation calls of animated objects, tolerant text-to-number reading
// and the project folder of a developer run.
#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/instance.h"
#include "platform/runtime/room.h"
#include "platform/runtime/value.h"

namespace detail {
template <class A, class B>
concept EqualsWith = requires(const A& a, const B& b) {
  { a == b } -> std::convertible_to<bool>;
};
}  // namespace detail

// True when the value equals one of the candidates (==); false without candidates.
template <class T, class... C>
  requires(detail::EqualsWith<T, C> && ...)
bool equals_to_oneof(const T& value, const C&... candidates) {
  return ((value == candidates) || ...);
}

// True when the value equals one of the array's elements.
template <class T, class E>
  requires detail::EqualsWith<T, E>
bool equals_to_oneof(const T& value, const std::vector<E>& array) {
  for (const E& e : array) {
    if (value == e) return true;
  }
  return false;
}

// The first index whose element equals the value, or -1.
template <class E, class T>
  requires detail::EqualsWith<E, T>
int array_find(const std::vector<E>& array, const T& value) {
  for (size_t i = 0; i < array.size(); ++i) {
    if (array[i] == value) return static_cast<int>(i);
  }
  return -1;
}

// --- Mini-game rooms ---
// The fourteen mini-game rooms; the analytics controller fills the list, owned by
// the running engine and empty until then.
std::vector<const plat::RoomDef*>& game_rooms();
// True when the room is in game_rooms(); false for none.
bool is_game_room(const plat::RoomDef* room);

// --- Skeletal animation ---
// Every object that animates through set_anim keeps the skin it wears ("" for none).
struct Skinned {
  std::string skin;
};

// The current skeletal animation of the instance; "" when the id names no instance.
std::string get_anim(const plat::Instance& self);
std::string get_anim(plat::InstId inst);
// Sets the instance's skeletal animation, then applies its `skin` again when it has
// one. An id that names no instance changes nothing.
void set_anim(plat::Instance& self, const std::string& name);
void set_anim(plat::InstId inst, const std::string& name);

// The instance's skeleton (track 0 and skin); nothing, or "", while its image is no
// skeleton.
namespace skeleton_hook {
std::string animation(const plat::Instance& inst);
void set_animation(plat::Instance& inst, const std::string& name);
std::string skin(const plat::Instance& inst);
void set_skin(plat::Instance& inst, const std::string& skin);
}  // namespace skeleton_hook

// --- Numbers from text ---
// 0 for none and for a text without any digit; otherwise the number the text gives
// once every blank is removed (a sign, digits, a decimal point, an exponent). A text
// that holds digits but does not begin with a number gives 0; trailing text after
// the number is ignored. A number is returned as is.
double f_real(const plat::Value& value);

// --- Developer runs ---
// The start parameter that marks a developer run; the parameter after it is the path
// of the build descriptor, a JSON object whose "project_dir" names the project folder.
inline constexpr std::string_view kDevRunMarker = "--dev-descriptor";
// The app hands over its start parameters (without the program name). Kept only in a
// developer build (COLOURS_DEV_BUILD); ignored otherwise.
void set_start_parameters(std::vector<std::string> params);
// The project folder of a developer run; "" in any other build, without the marker, or
// when the descriptor is missing, unreadable, no JSON object or lacks a text entry.
std::string get_project_dir();
