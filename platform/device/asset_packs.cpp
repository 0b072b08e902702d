#include "platform/device/asset_packs.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "platform/runtime/settings.h"

namespace plat {

namespace fs = std::filesystem;

std::string AssetPacks::local_config_id() const { return eng().global<Settings>().text("packs", "source", ""); }

void AssetPacks::scan() {
  scanned_.clear();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(eng().global<RunConfig>().pack_dir, ec)) {
    if (e.is_directory(ec)) scanned_.push_back(e.path().filename().string());
  }
  std::sort(scanned_.begin(), scanned_.end());
}

std::string AssetPacks::check(const std::string& name) const {
  auto dir = join_inside(eng().global<RunConfig>().pack_dir, name);
  std::error_code ec;
  if (dir && name.find('/') == std::string::npos && fs::is_directory(*dir, ec)) return kReady;
  return R"({"r":"not_found"})";
}

}  // namespace plat
