#pragma once
// The persistent listener of the ad SDK's consent news, made first by the boot.
//
// Asynchronous answers of the ad SDK with "type" = consent: an age-gate request sets
// `show_age_window` (which nothing reads); "ready" reports the consent value to
// analytics once per install, marked by [consent] init = 1 in "consent_info".
#include <string>

#include "platform/runtime/instance.h"

struct AgeGateGlobals {
  double show_age_window = 0;
};
AgeGateGlobals& age_gate_globals();

class age_input_controller : public plat::Instance {
  OBJECT(age_input_controller, plat::Instance)

 public:
  void on_create() override;
  void on_async(const plat::AsyncEvent& ev) override;

  std::string exit_room;  // where Confirm leaves for
};
