/*
 * Keeps one ini file in memory between open and close. Reads and writes work on the parsed copy,
 * and a write only marks it dirty; the disk is touched again when close finds that mark. Opening
 * another path and destroying the object both go through close, so pending changes are saved then
 * too.
 */
#include "platform/files/ini_file.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/files/files.h"
#include "platform/runtime/engine.h"

namespace plat {

struct IniFile::Impl {
  // UTF-8 text, one value per key and no multi-line values.
  CSimpleIniA ini{true, false, false};
  std::string path;
  bool open = false;
  bool dirty = false;
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}

IniFile::IniFile(const std::string& path) : IniFile() { open(path); }

IniFile::~IniFile() { close(); }

void IniFile::open(const std::string& path) {
  // Must run before path changes, so that pending changes go to the file they belong to.
  close();
  // LoadData adds to what is already there; without the reset, keys of the previous file would
  // remain.
  impl_->ini.Reset();
  impl_->path = path;
  impl_->open = true;
  impl_->dirty = false;
  if (auto text = file_read(path)) {
    if (impl_->ini.LoadData(text->data(), text->size()) < 0) {
      impl_->ini.Reset();
      if (has_engine()) eng().log().line("files: " + path + " is damaged; read as empty");
    }
  }
}

bool IniFile::close() {
  if (!impl_->open) return true;
  // Both flags are cleared before writing, so a second close, such as the destructor's, does
  // nothing, and a failed save is not tried again.
  impl_->open = false;
  if (!impl_->dirty) return true;
  impl_->dirty = false;
  std::string out;
  if (impl_->ini.Save(out) < 0) return false;
  return file_write(impl_->path, out);
}

bool IniFile::has(const std::string& section, const std::string& key) const {
  return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

std::string IniFile::read_text(const std::string& section, const std::string& key, const std::string& fallback) const {
  const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  // A key that is present with no value gives "", not the fallback.
  return v ? std::string(v) : fallback;
}

double IniFile::read_number(const std::string& section, const std::string& key, double fallback) const {
  const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  if (!v) return fallback;
  char* end = nullptr;
  double d = std::strtod(v, &end);
  if (end == v) return fallback;
  while (*end == ' ' || *end == '\t') ++end;
  // "12 " reads as 12, while "12px" has text left over and "inf" is not finite, so both give the
  // fallback.
  return (*end || !std::isfinite(d)) ? fallback : d;
}

void IniFile::write_text(const std::string& section, const std::string& key, const std::string& value) {
  impl_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
  impl_->dirty = true;
}

void IniFile::write_number(const std::string& section, const std::string& key, double value) {
  write_text(section, key, number_text(value));
}

std::string IniFile::number_text(double value) {
  // Negative zero equals 0 as well, so it is stored as "0" and not "-0".
  if (value == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes no terminator; res.ptr marks the end of the text.
  return std::string(buf, res.ptr);
}

}  // namespace plat
