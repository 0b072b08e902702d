#pragma once
// The creation code of a main menu room, shared by both menus; each passes its own
// controller and icon-promo controller.
namespace plat {
struct ObjectType;
}

// Fits the view, forgets the last language hint, creates the controller, starts the
// menu music, sets the globals the games read on entry, picks the colouring book's next
// picture and creates the promo controller last.
void main_menu_room_creation(const plat::ObjectType& controller, const plat::ObjectType& promo);
