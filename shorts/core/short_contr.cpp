#include "shorts/core/short_contr.h"

#include <array>

#include "platform/runtime/engine.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_shutters.h"

void (*ShortsSceneHooks::enable_short_1_pool)() = [] {};
void (*ShortsSceneHooks::start_short_7_dog)() = [] {};

void short_contr::on_create() {
  ShortsGlobals& g = shorts_globals();
  g.g_x = x;
  g.g_y = y;
  shorts_shutters* s = plat::eng().create<shorts_shutters>(x, y, kShuttersDepth);
  s->g_par_id = id();
}

void short_contr::on_shutters_open() { alarm[9] = 1; }

void short_1_contr::on_shutters_open() {
  short_contr::on_shutters_open();
  ShortsSceneHooks::enable_short_1_pool();
}

void short_7_contr::on_shutters_open() { ShortsSceneHooks::start_short_7_dog(); }

const plat::ObjectType* short_contr_type(int scene) {
  static const std::array<const plat::ObjectType*, 20> kTypes = {
      &short_0_contr::static_type(),  &short_1_contr::static_type(),  &short_2_contr::static_type(),
      &short_3_contr::static_type(),  &short_4_contr::static_type(),  &short_5_contr::static_type(),
      &short_6_contr::static_type(),  &short_7_contr::static_type(),  &short_8_contr::static_type(),
      &short_9_contr::static_type(),  &short_10_contr::static_type(), &short_11_contr::static_type(),
      &short_12_contr::static_type(), &short_13_contr::static_type(), &short_14_contr::static_type(),
      &short_15_contr::static_type(), &short_16_contr::static_type(), &short_17_contr::static_type(),
      &short_18_contr::static_type(), &short_19_contr::static_type()};
  if (scene < 0 || scene >= 20) return nullptr;
  return kTypes[static_cast<std::size_t>(scene)];
}
