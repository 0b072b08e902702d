/*
 * Keeps a JSON map of room marks in memory and on disk; a room is checked first, then marked,
 * saved and reported in one call.
 */
#include "services/analytics/discovered_struct.h"

#include "platform/runtime/engine.h"
#include "services/analytics/save_struct.h"
#include "services/analytics/send_event.h"

DiscoveredStruct::DiscoveredStruct() {
  data = plat::Json::object();
  data["rooms"] = plat::Json::object();
  data["file_name"] = kFile;
}

void DiscoveredStruct::load() {
  *this = DiscoveredStruct();
  // The reset above comes first, so a failed load leaves an empty but usable "rooms" object.
  std::optional<plat::Json> stored = load_struct(kFile);
  if (stored && stored->contains("rooms") && (*stored)["rooms"].is_object()) data = std::move(*stored);
}

bool DiscoveredStruct::check_discover(const std::string& name) const {
  auto rooms = data.find("rooms");
  if (rooms == data.end() || !rooms->is_object()) return false;
  auto it = rooms->find(name);
  if (it == rooms->end()) return false;
  // Stored marks may be of other JSON types than the 1 written below: false, 0 and null count as
  // undiscovered.
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  return !it->is_null();
}

void DiscoveredStruct::discover_room(const std::string& name) {
  data["rooms"][name] = 1;
  save_struct(data, kFile);
  send_anal(name);
}

void DiscoveredStruct::send_anal(const std::string& name) const { send_event("discovered", name); }

DiscoveredStruct& discovered_struct() { return plat::eng().global<DiscoveredStruct>(); }
