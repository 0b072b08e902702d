#pragma once
// The cross-promotion service, desktop form: the icon promo (one promoted app at a
// time, in the main menus) and the static promo (a list of promoted apps), both read
// from one catalogue.
//
// Platform setting [promo] source: a folder or an http(s) base address holding
// "catalogue.json" (README: the format); empty: nothing to offer. From a folder the
// icons are read where they lie (plat::join_inside). Over HTTP the catalogue and then
// every icon are fetched on a worker thread, once per run (kTimeoutMs each, at most
// kMaxCatalogue and kMaxIcon bytes); an icon that is a readable PNG of at most
// kMaxIconSide pixels a side is written atomically to the data folder's kCacheFolder
// under a name made from a hash of its entry's "name". Whatever fails leaves no new
// file and offers less; the answers still come.
//
// Each start of a role is answered once the catalogue and its icons are in (in the
// next frame when they already are) with the asynchronous event of kind kAsyncKind
// and "id" "IPromo" (icon role) or "SPromo" (static role).
//
// An entry is valid while the store id cut from its link (store_id()) is not reported
// installed (plat::app_installed) and its icon file is present. The current icon
// promo is the first valid "icon" entry.
//
// The deterministic form (set_deterministic) fetches nothing and answers only when a
// test says so; the test decides the current icon promo and its validity.
//
// Reached as eng().global<plat::Promo>(); frame-thread calls only.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace plat {

struct PromoEntry {
  std::string name, link;
  std::string icon;       // the icon's path on this machine
  double display_s = 5;   // icon promos: seconds shown
  double pause_s = 10;    // icon promos: seconds waited after
  bool as_ad = false;     // icon promos: the service plays it as an ad
};

class Promo {
 public:
  static constexpr long kTimeoutMs = 10000;
  static constexpr std::size_t kMaxCatalogue = 256 * 1024;
  static constexpr std::size_t kMaxIcon = 1024 * 1024;
  static constexpr int kMaxIconSide = 1024;
  static constexpr const char* kCacheFolder = "promo_cache";
  static constexpr const char* kAsyncKind = "promo";
  static constexpr const char* kNone = "empty_promo";

  Promo() = default;
  ~Promo();
  Promo(const Promo&) = delete;
  Promo& operator=(const Promo&) = delete;

  // --- Icon role ---
  // `mode` is accepted for the callers' sake. Every call is answered with "IPromo".
  void ipromo_start(int mode);
  bool ipromo_valid() const;
  // The current promo's "name"; kNone when there is none.
  std::string ipromo_current() const;
  // Seconds: the entry's numbers when they are at least 1, else 5 and 10.
  double ipromo_display_s() const;
  double ipromo_pause_s() const;
  std::string ipromo_link() const;
  std::string ipromo_icon_path() const;
  bool ipromo_as_ad() const;

  // --- Static role ---
  // Every call is answered with "SPromo".
  void spromo_start(int mode);
  int spromo_valid_count() const;
  // The next valid entry's "name" in catalogue order, going round; kNone when none is
  // valid. Makes it the current entry.
  std::string spromo_next();
  std::string spromo_link() const;
  std::string spromo_icon_path() const;

  // The value of the link's "id" query parameter; "" when it has none.
  static std::string store_id(const std::string& link);
  // The file name an entry's icon is kept under in kCacheFolder.
  static std::string cache_name(const std::string& entry_name);

  // --- The deterministic form, for tests ---
  void set_deterministic(bool on) { deterministic_ = on; }
  // Posts the answer of a role ("IPromo" or "SPromo") now.
  void answer(const std::string& id);
  // The icon promo in force: an entry, or none (kNone); its validity.
  void set_icon_promo(std::optional<PromoEntry> entry, bool valid);
  // The static entries, each valid as given while its app is not reported installed.
  void set_static_entries(std::vector<std::pair<PromoEntry, bool>> entries);
  // spromo_next() answers kNone from its (asks + 1)-th call on; -1 never.
  void set_static_empty_after(int asks) { empty_after_ = asks; }

  // A catalogue's text read as the service reads it: its icon and static entries, the
  // icon file names as the catalogue gives them (unsafe ones skipped); nothing when it
  // is not a catalogue, the reason in `why`.
  struct RawEntry {
    PromoEntry entry;
    std::string icon_name;
  };
  struct Parsed {
    std::vector<RawEntry> icons, statics;
  };
  static std::optional<Parsed> parse(const std::string& body, std::string* why);

  // The entries read from the catalogue (after the fetch is in).
  const std::vector<PromoEntry>& icon_entries() const { return icons_; }
  const std::vector<PromoEntry>& static_entries() const { return statics_; }
  bool ready() const { return ready_; }

 private:
  struct Catalogue {
    std::vector<PromoEntry> icons, statics;
  };

  void start(const std::string& id);
  void fetch();
  void drain();  // frame thread: takes a finished fetch and answers the starts
  bool valid(const PromoEntry& e) const;
  const PromoEntry* current_icon() const;

  bool deterministic_ = false;
  bool fetching_ = false, ready_ = false, hooked_ = false;
  std::vector<std::string> waiting_;  // answers owed once the fetch is in
  std::vector<PromoEntry> icons_, statics_;
  int static_at_ = -1;  // the current static entry, -1 none

  // The deterministic form's state.
  std::optional<PromoEntry> test_icon_;
  bool test_icon_valid_ = false;
  std::vector<bool> test_static_valid_;
  int empty_after_ = -1, asks_ = 0;
  bool static_valid(size_t i) const;

  std::thread worker_;
  std::mutex mutex_;
  std::optional<Catalogue> done_;  // written by the worker, taken by drain()
  std::vector<std::string> worker_log_;
  std::atomic<bool> abort_{false};
};

}  // namespace plat
