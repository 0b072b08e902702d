#pragma once
// Pack archives for tests and benchmarks: a temporary folder of "<pack>.zip" files,
// usable as a local-folder pack source or served by test::LocalHttpServer, and a
// recorder of the asset-pack service's answers.
#include <string>
#include <vector>

#include "platform/runtime/instance.h"
#include "tests/support/zip_maker.h"

namespace test {

class PackSource {
 public:
  PackSource();
  ~PackSource();
  PackSource(const PackSource&) = delete;
  PackSource& operator=(const PackSource&) = delete;

  const std::string& dir() const { return dir_; }
  // "<dir>/<pack>.zip" from entries; false when it cannot be written.
  bool add(const std::string& pack, const std::vector<ZipEntry>& entries, bool store = false);
  // "<dir>/<pack>.zip" holding the bytes as they are.
  bool add_raw(const std::string& pack, const std::string& bytes);

 private:
  std::string dir_;
};

// One answer of the service, as the frame loop delivered it.
struct PackAnswer {
  std::uint64_t frame = 0;
  std::string status;
  double total = 0, received = 0;
};

// A persistent listener: every answer of kind "asset_packs" goes into `answers`.
class pack_answer_log : public plat::Instance {
  OBJECT(pack_answer_log, plat::Instance)

 public:
  void on_create() override { persistent = true; }
  void on_async(const plat::AsyncEvent& ev) override;

  std::vector<PackAnswer> answers;
  // The statuses received so far, "download" left out.
  std::vector<std::string> finals() const;
};

}  // namespace test
