#pragma once
// The game as a whole: every folder registers its objects, rooms and per-room rows here.
namespace plat {
class Engine;
}

// The room the game starts in.
inline constexpr const char* kFirstRoom = "room_start";

// Declares every room and lets each folder fill in its own.
void register_game(plat::Engine& engine);

// Declares the room list (names and sizes), empty rooms until their content lands.
void declare_rooms(plat::Engine& engine);
