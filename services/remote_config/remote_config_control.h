#pragma once
// The persistent remote-configuration controller. At its creation it sets the start
// values of the globals it steers (services_globals()), starts the remote-configuration
// service with the defaults text and applies the configuration 2 frames later; every
// successful fetch answer applies it again 2 frames later. Each applied key with a
// numeric value is reported under "Received_remote".
//
// Timer 0: the apply. Privacy-policy pages A and B are the platform settings
// [links] privacy_a and privacy_b.
#include <string>

#include "platform/runtime/instance.h"
#include "platform/runtime/value.h"

class remote_config_control : public plat::Instance {
  OBJECT(remote_config_control, plat::Instance)

 public:
  static constexpr int kApplyDelay = 2;  // frames from creation or a fetch answer to the apply

  void on_create() override;
  void on_timer(int n) override;
  void on_async(const plat::AsyncEvent& ev) override;

  // Reports one received key: "Received_remote" {name: value}, and in the install's
  // first launch also "Received_remote_first_launch" ({name: {"default": value}}
  // until the first fetch has answered, {name: value} after).
  void remote_send_event(const std::string& name, double value);

  // "key;default;key;default..." of every key the game reads.
  static std::string defaults_text();

 private:
  void apply();
};

// True when version text a ("5.4.9") is older than b: the first differing piece
// between the dots is smaller in a. Equal versions, and a that only adds pieces to
// b's, are not older. Pieces are read as numbers tolerantly (no digits give 0).
bool is_old_version(const plat::Value& a, const plat::Value& b);
