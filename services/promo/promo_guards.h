#pragma once
// The static promo's press guard: the parental gate, the exit dialog or the
// no-connection notice is up. (Unlike the menus' guard, pack progress does not block.)
bool static_promo_blocked();
