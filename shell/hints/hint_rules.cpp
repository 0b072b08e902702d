/*
 * Holds the engine's table of hint rules. The shell's rows go in when the table is constructed, so
 * a game filling its row later adds to them or overrides them.
 */
#include "shell/hints/hint_rules.h"

#include "platform/runtime/engine.h"
#include "shell/services_globals.h"
#include "shell/hints/hint_rows.h"

HintTable::HintTable() { add_shell_hint_rows(*this); }

const HintRoomRules* HintTable::find(const std::string& room) const {
  auto it = rows_.find(room);
  return it == rows_.end() ? nullptr : &it->second;
}

HintTable& hint_table() { return plat::eng().global<HintTable>(); }

bool in_main_menu() { return plat::eng().room_name() == services_globals().main_menu_room; }
