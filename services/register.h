#pragma once
// The services' part of the game's wiring.
namespace plat {
class Engine;
}

// Puts the services' calls behind the shell's hooks (shell/service_hooks.h) in place for
// the engine. Every engine gets them, the game's and each test's, rooms or none.
void install_service_hooks(plat::Engine& engine);
