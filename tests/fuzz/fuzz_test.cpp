// The runner of the fuzz suite: for each reader, seeded mutations of its corpus, the
// hostile shapes and the non-regular files. Environment (scripts/fuzz sets them):
//   COLOURS_FUZZ_SEED      seed of the mutations (default 1)
//   COLOURS_FUZZ_SECONDS   mutate for this long per reader instead of `iterations`
//   COLOURS_FUZZ_OUT       folder where the input being read is kept, so that a crash
//                          leaves it behind as <reader>.input
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/test_game.h"

namespace fuzz {

namespace fs = std::filesystem;

// Feeds each registered reader its good files and their mutations, a table of hostile shapes and
// paths that are not plain files. Add objects fill readers() while the program's statics are set
// up, and the parameterised suite at the end makes one set of tests per reader. Fuzz::read writes
// the bytes to a file and hands its path to Fuzz::run, which times the reader under the Watchdog.
// A reader passes by coming back; a crash or a hang ends the whole program.
void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

// The list is a static inside the function, built on the first call, so an Add in another file can
// register before this file's own statics are ready.
std::vector<Reader>& readers() {
  static std::vector<Reader> all;
  return all;
}

// A file that cannot be opened adds nothing to the stream, so the result is "" and the corpus gets
// an empty input.
std::string asset(const std::string& name) {
  std::ifstream in(std::string(COLOURS_TEST_ASSET_DIR) + "/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {

// A variable that is set but empty counts as unset, so the number parsing in the tests gets the
// fallback instead of "".
std::string env(const char* name, const std::string& fallback = "") {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// Aborts, naming the reader and the input, when one read runs for longer than this:
// a reader must never wait on what it reads.
constexpr auto kHang = std::chrono::seconds(30);
// Worth a line: one input that takes this long (seconds) is close to a stall.
constexpr double kSlow = 2.0;

// A second thread looks every 100 ms at how long the current read has run. since_ holds the start
// of that read in clock ticks, or 0 while nothing is being read. It aborts the program because a
// read that is stuck cannot be interrupted from outside.
class Watchdog {
 public:
  Watchdog() : thread_([this] { watch(); }) {}
  ~Watchdog() {
    // The thread sees the flag after its current sleep, so the join takes about 100 ms at most.
    stop_ = true;
    thread_.join();
  }
  void begin(const std::string& what) {
    {
      // The name is stored before since_ is set, so a thread that sees the new start time also
      // finds the new name.
      std::lock_guard<std::mutex> lock(mutex_);
      what_ = what;
    }
    since_ = std::chrono::steady_clock::now().time_since_epoch().count();
  }
  void end() { since_ = 0; }

 private:
  void watch() {
    while (!stop_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // Loaded once: if end() ran between two loads, the second would give 0 and the read would
      // seem to have lasted since the clock began.
      const auto s = since_.load();
      if (s == 0) continue;
      const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
      if (std::chrono::steady_clock::duration(now - s) > kHang) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::fprintf(stderr, "fuzz: HANG reading %s\n", what_.c_str());
        std::abort();
      }
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<std::chrono::steady_clock::rep> since_{0};
  std::mutex mutex_;
  std::string what_;
  // Declared last, so the flag, the start time, the mutex and the name exist before the thread
  // starts to use them.
  std::thread thread_;
};

// Small changes of the kinds that damage files: flipped bits, lost and repeated
// pieces, cut ends, tokens of the formats, pieces of another good file.
class Mutator {
 public:
  Mutator(std::uint64_t seed, const std::vector<std::string>& corpus) : rng_(seed), corpus_(corpus) {}

  // Copies one good file and makes 1 to 4 changes to it. With no corpus it starts from an empty
  // text, which only the inserting kinds can make longer.
  std::string next() {
    std::string s = corpus_.empty() ? std::string() : corpus_[pick(corpus_.size())];
    const int n = 1 + static_cast<int>(pick(4));
    for (int i = 0; i < n; ++i) mutate(s);
    return s;
  }

 private:
  // Gives 0 to n - 1, and 0 for n = 0, where n - 1 would wrap round to the largest size. The
  // standard leaves the distribution's method open, so a seed repeats its inputs only with the
  // same standard library.
  std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  void mutate(std::string& s) {
    static const char* const kTokens[] = {
        "[", "]", "{", "}", "\"", "\\", ",", ":", "\n", "=", ";", "[a]\n", "\\u0000", "\\ud800",
        "1e999", "-1e999", "-0", "18446744073709551616", "-9223372036854775809", "4294967296", "null",
        "true", "\xff", "\xc3", "\xef\xbb\xbf", "OggS", "RIFF", "data", "fmt ", "\x7f\xff\xff\xff",
    };
    // May equal the size, one past the last byte: there insert appends, erase removes nothing and
    // substr gives an empty piece.
    const std::size_t at = pick(s.size() + 1);
    switch (pick(9)) {
      case 0:
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8));
        break;
      case 1:
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(pick(256));
        break;
      case 2:
        s.insert(at, 1, static_cast<char>(pick(256)));
        break;
      case 3:
        // erase stops at the end of the text, so asking for up to 16 bytes near the end is fine.
        s.erase(at, 1 + pick(16));
        break;
      case 4: {  // a piece repeated, up to deep nesting
        const std::size_t len = 1 + pick(8);
        const std::string piece = s.substr(at, len);
        // One time in four the piece comes 1 to 200 times, otherwise 1 to 3 times. An 8-byte piece
        // repeated 200 times adds 1600 bytes.
        const std::size_t times = pick(4) == 0 ? 1 + pick(200) : 1 + pick(3);
        std::string rep;
        for (std::size_t i = 0; i < times && rep.size() < 100000; ++i) rep += piece;
        s.insert(at, rep);
        break;
      }
      case 5:
        // Only ever cuts, since at is never beyond the size.
        s.resize(at);
        break;
      case 6:
        s.insert(at, kTokens[pick(std::size(kTokens))]);
        break;
      case 7:
        // Built from a count and a byte, because a plain C string would end at its first NUL.
        s.insert(at, std::string(1 + pick(4), '\0'));
        break;
      case 8: {
        if (corpus_.empty()) break;
        const std::string& other = corpus_[pick(corpus_.size())];
        const std::size_t from = pick(other.size() + 1);
        // The length runs from 0 to all that is left after from, so the piece can be empty or the
        // whole file.
        s.insert(at, other.substr(from, pick(other.size() - from + 1)));
        break;
      }
    }
  }

  std::mt19937_64 rng_;
  // Only a reference: the corpus must outlive the Mutator.
  const std::vector<std::string>& corpus_;
};

// Repeats open and close depth times around middle: "[", "", "]" with depth 3 gives "[[[]]]".
std::string nested(const std::string& open, const std::string& middle, const std::string& close, int depth) {
  std::string s;
  s.reserve((open.size() + close.size()) * depth + middle.size());
  for (int i = 0; i < depth; ++i) s += open;
  s += middle;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

struct Shape {
  std::string name;
  std::string bytes;
};

// The damaged and hostile files that crashed or stalled the game, and their kin.
const std::vector<Shape>& hostile_shapes() {
  static const std::vector<Shape> shapes = [] {
    std::vector<Shape> v;
    v.push_back({"empty", ""});
    v.push_back({"NUL bytes", std::string(64, '\0')});
    static const char kNul[] = "{\"a\":\"x\0y\",\"b\":[1,\0 2]}\n[s]\nk=v\0w\n";
    // The explicit length keeps the NUL bytes inside and drops only the one that ends the literal;
    // without it the text would stop after the first "x".
    v.push_back({"NUL inside", std::string(kNul, sizeof kNul - 1)});
    v.push_back({"deep arrays", nested("[", "", "]", 100000)});
    v.push_back({"deep arrays, open", std::string(100000, '[')});
    v.push_back({"deep objects", nested("{\"a\":", "1", "}", 100000)});
    v.push_back({"deep remote value", "{\"m\":{\"k\":" + nested("[", "", "]", 100000) + "},\"s\":0}"});
    v.push_back({"deep protected map", "{\"map\":{\"k\":" + nested("[", "", "]", 100000) + "},\"sum\":\"0\"}"});
    v.push_back({"deep text inside a value", "{\"enable_metrica\":\"" + nested("[", "", "]", 100000) + "\"}"});
    v.push_back({"deep script line",
                 "{\"frame\":0,\"async\":{\"kind\":\"x\",\"map\":" + nested("{\"a\":", "1", "}", 200000) + "}}\n"});
    v.push_back({"huge numbers", "[1e999,-1e999,18446744073709551616,-9223372036854775809]\n"
                                 "{\"frame\":0,\"touch\":\"press\",\"finger\":4294967296,\"x\":1e999,\"y\":0}\n"});
    v.push_back({"invalid UTF-8", "\xff\xfe{\"\xc3\":\"\xed\xa0\x80\",\"k\":\"\\ud800\"}\n[\xff]\n\xc3=\xc3\n"});
    v.push_back({"one long line", std::string(1 << 20, 'a')});
    v.push_back({"long key", "{\"" + std::string(1 << 20, 'k') + "\":1}\n[" + std::string(1 << 16, 's') + "]\n"});
    // The two quotes come on top, so the text is 2 bytes longer than kMaxJsonBytes.
    v.push_back({"a text past the JSON bound", "\"" + std::string(plat::kMaxJsonBytes, 'a') + "\""});
    v.push_back({"many members", [] {
                   std::string s = "{";
                   for (int i = 0; i < 200000; ++i) s += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
                   // Each member in the loop ends with a comma, so this last one keeps the object
                   // well formed.
                   s += "\"end\":0}";
                   return s;
                 }()});
    return v;
  }();
  return shapes;
}

// Truncates first, since the same path is written for each input and a short one must not keep the
// tail of a longer one.
void write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// googletest allows only letters, digits and "_" in these names: "a-b" becomes "a_b". Reader names
// must still differ after this.
std::string safe_name(std::string s) {
  for (char& c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return s;
}

class Fuzz : public ::testing::TestWithParam<Reader> {
 protected:
  void SetUp() override {
    game_ = std::make_unique<test::TestGame>(test::bare_options());
    folder_ = game_->data_dir() + "/fuzz";
    fs::create_directories(folder_);
    out_ = env("COLOURS_FUZZ_OUT");
    if (!out_.empty()) fs::create_directories(out_);
  }

  // Reads one input: from a plain file, named as the game names its files.
  void read(const std::string& what, const std::string& bytes) {
    const Reader& r = GetParam();
    const std::string path = folder_ + "/input";
    write(path, bytes);
    // Written before the reader runs, so that after an abort the file holds the input that caused
    // it. The next input overwrites it.
    if (!out_.empty()) write(out_ + "/" + r.name + ".input", bytes);
    run(what, path);
  }

  // Takes a path instead of bytes, so NonRegularFiles can pass things that read() could not write.
  void run(const std::string& what, const std::string& path) {
    const Reader& r = GetParam();
    dog_.begin(r.name + ": " + what);
    const auto t0 = std::chrono::steady_clock::now();
    r.read(path);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    dog_.end();
    ++tried_;
    if (s > kSlow) std::printf("fuzz: SLOW %s: %s took %.1f s\n", r.name.c_str(), what.c_str(), s);
  }

  void TearDown() override {
    std::printf("fuzz: %s: %d inputs tried\n", GetParam().name.c_str(), tried_);
    game_.reset();
  }

  std::unique_ptr<test::TestGame> game_;
  std::string folder_, out_;
  Watchdog dog_;
  int tried_ = 0;
};

TEST_P(Fuzz, MutationsOfItsGoodFiles) {
  const Reader& r = GetParam();
  const std::uint64_t seed = std::stoull(env("COLOURS_FUZZ_SEED", "1"));
  // Mixing in the name gives each reader its own sequence of mutations under the same seed.
  Mutator m(seed ^ std::hash<std::string>{}(r.name), r.corpus);
  for (const std::string& good : r.corpus) read("a good file", good);
  const double seconds = std::stod(env("COLOURS_FUZZ_SECONDS", "0"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // With seconds above 0 the clock decides, otherwise the reader's own count, 2000 by default. The
  // clock is checked between inputs, so the last read may run past the end.
  for (int i = 0; seconds > 0 ? std::chrono::steady_clock::now() < until : i < r.iterations; ++i) {
    read("mutation " + std::to_string(i) + " of seed " + std::to_string(seed), m.next());
  }
}

TEST_P(Fuzz, HostileShapes) {
  for (const Shape& s : hostile_shapes()) read(s.name, s.bytes);
}

// Nothing here is a file: each reads as missing, at once.
TEST_P(Fuzz, NonRegularFiles) {
  const std::string d = folder_ + "/odd";
  fs::create_directories(d);
  run("a missing file", d + "/none");
  fs::create_directories(d + "/folder");
  run("a folder", d + "/folder");
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
  // reader must turn it away before such an open.
  ASSERT_EQ(::mkfifo((d + "/fifo").c_str(), 0644), 0);
  run("a FIFO", d + "/fifo");
  fs::create_symlink(d + "/fifo", d + "/link_to_fifo");
  run("a link to a FIFO", d + "/link_to_fifo");
  fs::create_symlink("/dev/zero", d + "/link_to_device");
  run("a link to an endless device", d + "/link_to_device");
  fs::create_symlink(d + "/loop", d + "/loop");
  run("a link to itself", d + "/loop");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sp = d + "/sock";
  // sun_path is a short fixed array, so the socket case is left out when the data folder's path is
  // too long for it.
  if (sock >= 0 && sp.size() < sizeof addr.sun_path) {
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sp.c_str());
    if (::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) run("a socket", sp);
  }
  if (sock >= 0) ::close(sock);
  // Larger than any reader takes, without writing it: a sparse file.
  const std::string big = d + "/big";
  write(big, "");
  // Extending by truncate sets the size to one byte over the bound without storing that many
  // bytes.
  ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(plat::kMaxFileBytes) + 1), 0);
  run("a file past the size bound", big);
}

// googletest calls this generator when it registers the tests, after static setup, so readers
// added from any file are in the list.
INSTANTIATE_TEST_SUITE_P(Readers, Fuzz, ::testing::ValuesIn(readers()),
                         [](const ::testing::TestParamInfo<Reader>& i) { return safe_name(i.param.name); });

}  // namespace

}  // namespace fuzz
