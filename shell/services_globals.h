#pragma once
// Shared state that the services own: the globals that the remote configuration
// steers and those that the analytics controller sets at its creation. The values
// here are those of a fresh run; remote_config_control and analytics set them again
// when they are created.
#include <optional>
#include <string>

#include "platform/runtime/engine.h"

struct ServicesGlobals {
  // Set by remote_config_control.
  double ad = 1;                        // ads are shown: 1 on, 0 off
  std::string room_pre;                 // asset name of the room left last; "" none
  std::string privacy_policy_link;      // address the privacy-policy link opens
  std::string main_menu_room = "room_menu_old";  // asset name of the main menu in force
  double first_inter_timeout = 60;      // seconds before the first interstitial
  double inter_timeout = 30;            // seconds between interstitials
  std::optional<double> shorts_game_end;  // 1 from the first apply on; nothing before
  // Set by analytics.
  std::string radio_prefix = "radio";   // the radio game's analytics folder
  double new_game_shorts = 0;           // 1: the old menu marks the shorts launcher "new"
};

inline ServicesGlobals& services_globals() { return plat::eng().global<ServicesGlobals>(); }
