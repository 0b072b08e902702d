#pragma once
// The laundry bear: holds a garment of the target colour, says the colour when its
// wave "idle0" ends, cheers, droops and dances. It wears the cabinet's outfit until
// then, and one of its numbered skins from then on.
//
// Timers: 0 (90 frames into the wash) says a praise.
#include <string>

#include "platform/runtime/instance.h"
#include "shell/utilities/utilities.h"

class bear_g8 : public plat::Instance, public Skinned {
  OBJECT(bear_g8, plat::Instance)

 public:
  void on_destroy() override;
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_room_end() override;

  // Puts the garment and its shading into the paws' slots.
  void set_clothes_slot();
  // Cheers (a right garment) or droops (a wrong one near the machine), with its sound.
  void cheer();
  void sad();

  std::string numbered_skin;  // "1" to "5"
  int voice = -1;             // the colour voice
  int idle1_voice = -1;       // bear_idle1
  int attachment = -1, attachment_shadow = -1;

 private:
  void free_attachments();
};
