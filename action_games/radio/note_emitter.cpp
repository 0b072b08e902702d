/*
 * Keeps a particle emitter ready from creation and switches its stream between one note and none
 * as the indicator finds the radio tuned or not.
 */
#include "action_games/radio/note_emitter.h"

#include "action_games/radio/radio.h"
#include "platform/runtime/engine.h"

void note_emitter::on_create() {
  system = plat::ParticleSystem(*this, kDepth);
  if (const radio* r = plat::eng().first<radio>(); r && r->spr_note != -1) {
    note.set_image(r->spr_note, plat::ParticleFrames::First);
  }
  note.set_size(0.2, 0.8, -0.01, 0.1);
  note.set_speed(3, 8, -0.3);
  note.set_direction(0, 180);
  note.set_alpha(1, 0.8, 0);
  note.set_gravity(0.3, 90);
  note.set_orientation(-45, 45, 0, 2);
  note.set_life(30, 90);
  emitter_ = system.add_emitter();
  system.set_region(emitter_, x - kRadius, x + kRadius, y - kRadius, y + kRadius, plat::EmitterShape::Ellipse,
                    plat::EmitterDistribution::Gaussian);
}

void note_emitter::start(int colour) {
  note.set_colour(colour);
  if (emitter_ != -1) system.emitter_stream(emitter_, note, 1);
  streaming_ = true;
}

void note_emitter::stop() {
  // The indicator calls this on untuned frames, so the flag limits the engine call to a running
  // stream.
  if (emitter_ != -1 && streaming_) system.emitter_stream(emitter_, note, 0);
  streaming_ = false;
}

void note_emitter::on_room_end() {
  system.destroy();
  // Without an emitter index, a later start or stop leaves the destroyed system alone.
  emitter_ = -1;
  streaming_ = false;
}
