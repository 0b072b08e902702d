/*
 * Stops the lines already playing, then creates an `fsnd` and starts it with custom event 0.
 */
#include "shell/sound/snd_lfplay.h"

#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"

fsnd* snd_lfplay(const std::string& name, EventCallback cb_obj, int cb_ev, int pd) {
  plat::Engine& e = plat::eng();
  e.with<fsnd>([](fsnd& f) {
    if (f.voice) game_audio().stop(f.sound);
  });
  fsnd* f = e.create<fsnd>(0, 0, 0, [&](fsnd& n) {
    n.name = name;
    n.cb_obj = cb_obj;
    n.cb_ev = cb_ev;
    n.pd = pd;
  });
  // Starting the line may already end it and remove the player, so it is looked up again by id
  // instead of returning `f`.
  const plat::InstId id = f->id();
  f->user_event(0);
  return e.find_as<fsnd>(id);
}
