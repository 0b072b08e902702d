#include "services/ads/ads_register.h"

#include "platform/runtime/engine.h"
#include "services/ads/inter_transition.h"

void register_ads(plat::Engine& engine) {
  // No instances and no code: the transition brings the picture (its snapshot) along.
  plat::RoomDef& room = engine.define_room(inter_transition::kWaitRoom);
  room.background_colour = plat::kBlack;
}
