#pragma once
// The asset-pack service, local side: packs are folders named by the pack in the
// run's pack folder. Downloads come with the pack source.
#include <string>
#include <vector>

namespace plat {

class AssetPacks {
 public:
  // The text check() answers for a pack that is present.
  static constexpr const char* kReady = R"({"r":"ready"})";

  // Identifier of the local pack configuration: platform setting [packs] source,
  // empty while none is configured.
  std::string local_config_id() const;
  // Looks for the packs present in the pack folder.
  void scan();
  // Packs found by the last scan, in name order.
  const std::vector<std::string>& scanned() const { return scanned_; }
  // {"r":"ready"} for a present pack, {"r":"not_found"} otherwise (names that would
  // leave the pack folder included).
  std::string check(const std::string& name) const;
  // Cancels the running download; nothing runs yet.
  void cancel() {}

 private:
  std::vector<std::string> scanned_;
};

}  // namespace plat
