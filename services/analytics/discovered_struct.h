#pragma once
// The rooms the install has discovered, kept in "discovered_rooms.map". `data` is
// {"rooms": {asset name: 1, ...}, "file_name": "discovered_rooms.map"}.
#include <string>

#include "platform/files/json_file.h"

class DiscoveredStruct {
 public:
  static constexpr const char* kFile = "discovered_rooms.map";

  DiscoveredStruct();
  // Takes the stored data when it loads and holds a "rooms" object; else no marks.
  void load();

  // The room's stored mark; false when there is none.
  bool check_discover(const std::string& name) const;
  // Marks the room, saves the data and reports it.
  void discover_room(const std::string& name);
  // Reports folder "discovered" with the room's asset name.
  void send_anal(const std::string& name) const;

  plat::Json data;
};

// The global `discovered_struct`, owned by the running engine; the analytics
// controller builds it at its creation.
DiscoveredStruct& discovered_struct();
