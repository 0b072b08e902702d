#pragma once
// The persistent room background (made by the boot at depth 1000). At every start of
// a room that is not persistent it refits the view, stands at the room's centre and
// shows the room's picture "sd/bg/<n>.png" (cached under "sprbg<n>"); rooms outside
// its table hide it. In the twenty short rooms it also starts the shorts' looped
// music while `music` and `voice` are on.
#include <string_view>

#include "platform/runtime/instance.h"

class bg : public plat::Instance {
  OBJECT(bg, plat::Instance)

 public:
  // The built-in sound of the shorts' background loop.
  static constexpr const char* kShortsMusic = "snd_shorts_music";

  void on_create() override;
  void on_room_start() override;

  // The picture number of a room; -1 for a room outside the table.
  static int picture(std::string_view room);

  double start_depth = 0;  // the depth it was made at
  int shorts_music = -1;   // the voice of the shorts' loop it started last; -1 none
};
