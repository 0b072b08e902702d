/*
 * Keeps one reader function per game value in a global of the engine, so analytics can ask for
 * game state at the moment of a report without depending on the games; installing again replaces
 * the earlier reader.
 */
#include "services/analytics/analytics_hooks.h"

#include "platform/runtime/engine.h"

namespace {
struct GameReaders {
  std::function<double()> g1;
  std::function<double()> g2_current_level;
  std::function<double()> countMetrica;
};
}  // namespace

void install_hook_g1(plat::Engine& engine, std::function<double()> read) {
  engine.global<GameReaders>().g1 = std::move(read);
}

void install_hook_g2_current_level(plat::Engine& engine, std::function<double()> read) {
  engine.global<GameReaders>().g2_current_level = std::move(read);
}

void install_hook_countMetrica(plat::Engine& engine, std::function<double()> read) {
  engine.global<GameReaders>().countMetrica = std::move(read);
}

double hook_g1() {
  const GameReaders& r = plat::eng().global<GameReaders>();
  // Calling an empty std::function throws, so a game that installed no reader is answered with 0.
  return r.g1 ? r.g1() : 0;
}
double hook_g2_current_level() {
  const GameReaders& r = plat::eng().global<GameReaders>();
  return r.g2_current_level ? r.g2_current_level() : 0;
}
double hook_countMetrica() {
  const GameReaders& r = plat::eng().global<GameReaders>();
  return r.countMetrica ? r.countMetrica() : 0;
}
