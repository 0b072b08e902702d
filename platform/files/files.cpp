#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"

namespace plat {

namespace fs = std::filesystem;

std::optional<std::string> join_inside(const std::string& folder, std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return std::nullopt;
  std::size_t pos = 0;
  while (pos <= name.size()) {
    std::size_t end = name.find('/', pos);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(pos, end - pos);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    pos = end + 1;
  }
  std::string out = folder;
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string data_path(std::string_view name) {
  return join_inside(eng().global<RunConfig>().data_dir, name).value_or("");
}

std::string read_path(std::string_view name) {
  const RunConfig& rc = eng().global<RunConfig>();
  for (const std::string* dir : {&rc.data_dir, &rc.pack_dir, &rc.asset_dir}) {
    if (dir->empty()) continue;
    if (auto p = join_inside(*dir, name); p && file_exists(*p)) return *p;
  }
  return {};
}

bool file_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool file_delete(const std::string& path) {
  if (path.empty()) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::optional<std::string> file_read(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {

bool write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool sync_folder(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

AtomicWrite::AtomicWrite(std::string path) : path_(std::move(path)), temp_(path_ + ".tmp") {}

AtomicWrite::~AtomicWrite() {
  if (staged_) ::unlink(temp_.c_str());
}

bool AtomicWrite::stage(std::string_view bytes) {
  if (path_.empty()) return false;
  int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  staged_ = true;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  return ok;
}

bool AtomicWrite::commit() {
  if (!staged_) return false;
  if (::rename(temp_.c_str(), path_.c_str()) != 0) return false;
  staged_ = false;
  return sync_folder(path_);
}

bool file_write(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  AtomicWrite w(path);
  return w.stage(bytes) && w.commit();
}

bool text_write(const std::string& path, const std::string& text) { return file_write(path, text); }

std::optional<std::string> text_read(const std::string& path) { return file_read(path); }

std::optional<std::string> text_read_first_line(const std::string& path) {
  auto all = file_read(path);
  if (!all) return std::nullopt;
  std::string line = all->substr(0, all->find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool text_write_lines(const std::string& path, const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return file_write(path, out);
}

std::optional<std::vector<std::string>> text_read_lines(const std::string& path) {
  auto all = file_read(path);
  if (!all) return std::nullopt;
  std::vector<std::string> out;
  std::istringstream in(*all);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::optional<Buffer> Buffer::load(const std::string& path) {
  auto all = file_read(path);
  if (!all) return std::nullopt;
  return Buffer(std::vector<std::uint8_t>(all->begin(), all->end()));
}

std::uint8_t Buffer::u8(std::size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

std::uint32_t Buffer::u32le(std::size_t offset) const {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | u8(offset + static_cast<std::size_t>(i));
  return v;
}

}  // namespace plat
