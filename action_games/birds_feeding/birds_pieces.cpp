/*
 * Draws the wire as separate segments, so 100 samples make 99 lines and fewer than two make none;
 * the drawing colour is put back for whatever draws next.
 */
#include "action_games/birds_feeding/birds_pieces.h"

#include "action_games/birds_feeding/birds_controller.h"
#include "platform/runtime/engine.h"

void wire::on_draw() {
  const birds_controller* c = plat::eng().first<birds_controller>();
  if (!c || c->curve.size() < 2) return;
  plat::Graphics& g = plat::eng().gfx();
  const plat::Colour before = g.colour();
  g.set_colour(kColour);
  for (size_t i = 0; i + 1 < c->curve.size(); ++i)
    g.draw_line(c->curve[i].x, c->curve[i].y, c->curve[i + 1].x, c->curve[i + 1].y, kWidth);
  g.set_colour(before);
}
