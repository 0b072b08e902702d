#pragma once
// Remembers what made each output file (its key), so that a run makes again only the outputs
// whose source changed, and removes the outputs that no source makes any more.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace asset_gen {

class OutputCache {
 public:
  // Reads the record of the last run from the asset dir (none when missing or damaged).
  explicit OutputCache(std::filesystem::path out_dir);

  // The output (relative to the asset dir) exists and was made from `key`.
  bool fresh(const std::string& rel, const std::string& key) const;

  // The output now stands for `key` in this run.
  void record(const std::string& rel, const std::string& key);

  // Deletes every output of the last run that this run did not record; returns their paths.
  std::vector<std::string> remove_stale();

  // False when the record cannot be written (the next run then makes everything again).
  bool save() const;

 private:
  std::filesystem::path out_dir_;
  std::map<std::string, std::string> before_, now_;
};

enum class Write { unchanged, written, failed };

// Writes the text through a temporary file, unless the file already holds exactly it.
Write write_if_changed(const std::filesystem::path& path, const std::string& content);

// Copies through a temporary file beside the target and a rename.
bool copy_atomic(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace asset_gen
