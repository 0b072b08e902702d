#pragma once
// One ini file of the game: named sections of keys with text values. open() reads
// it (a missing or unreadable file is empty), close() writes it back atomically when
// something was written. Nothing is cached between an open and the next.
#include <memory>
#include <string>

namespace plat {

class IniFile {
 public:
  IniFile();
  explicit IniFile(const std::string& path);  // opens
  ~IniFile();                                 // closes
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  void open(const std::string& path);
  // Writes back what changed; false when that write failed.
  bool close();

  bool has(const std::string& section, const std::string& key) const;
  std::string read_text(const std::string& section, const std::string& key, const std::string& fallback) const;
  // A missing key, or a value that is not a number, reads as the fallback.
  double read_number(const std::string& section, const std::string& key, double fallback) const;
  void write_text(const std::string& section, const std::string& key, const std::string& value);
  // Whole numbers as "1", others in the shortest text that reads back exactly.
  void write_number(const std::string& section, const std::string& key, double value);

  // The text an ini value of this number is stored as.
  static std::string number_text(double value);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
