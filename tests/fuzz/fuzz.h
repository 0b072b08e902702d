#pragma once
// The fuzz suite: every reader of outside input, fed mutations of a few good files
// and a table of hostile shapes (deep nesting, huge sizes, NUL bytes, non-regular
// files). A reader adds itself from its own file in this folder:
//
//   const fuzz::Add my_reader({.name = "my_reader",
//                              .corpus = {"a good file", fuzz::asset("x/y.json")},
//                              .read = [](const std::string& path) { read_it(path); }});
//
// `read` reads the file at `path` as the game does; it must return whatever the file
// holds (a crash, a hang or a sanitizer report is a finding). A game (a bare
// test::TestGame) is running while it is called.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz {

struct Reader {
  std::string name;                                    // letters, digits and "_"
  std::vector<std::string> corpus;                     // good inputs, as bytes
  std::function<void(const std::string& path)> read;   // reads one input file
  int iterations = 2000;                               // mutated inputs per test run
};

std::vector<Reader>& readers();
void PrintTo(const Reader& r, std::ostream* os);

struct Add {
  explicit Add(Reader r) { readers().push_back(std::move(r)); }
};

// A file of the built stand-in assets, as bytes ("" when missing).
std::string asset(const std::string& name);

}  // namespace fuzz
