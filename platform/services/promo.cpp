/*
 * Reads a catalogue of promoted apps once per run and hands out its entries by role. The first
 * start() queues its answer and calls fetch(), which reads a folder at once or starts a worker
 * thread for an HTTP source; both leave a Catalogue in done_ under mutex_. drain(), hooked to the
 * start of each frame, moves it into icons_ and statics_ and posts the answers owed. Later starts
 * are answered straight away. The getters read those lists without a lock, since the worker does
 * not touch them.
 */
#include "platform/services/promo.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstdio>

#include "platform/device/device.h"
#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "platform/runtime/settings.h"
#include "platform/services/http.h"

namespace plat {

namespace {

// Leaves `out` alone unless the key holds a number of at least 1, so the defaults in PromoEntry
// stand: a "display_s" of 0.5 keeps the 5 seconds.
bool positive_number(const Json& e, const char* key, double& out) {
  auto it = e.find(key);
  if (it == e.end() || !it->is_number() || it->get<double>() < 1) return false;
  out = it->get<double>();
  return true;
}

// A name from the catalogue that may name a file under the source: relative, no "."
// or ".." part, no backslash (a path separator elsewhere).
bool safe_icon_name(const std::string& name) {
  return name.find('\\') == std::string::npos && join_inside("x", name).has_value();
}

// A readable PNG of at most kMaxIconSide pixels a side.
bool good_icon(const std::string& bytes, std::string* why) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The signature is tested first, so data of another kind never reaches the decoder. The length 8
  // is given outright because the array also holds a closing zero.
  if (bytes.size() < 8 || bytes.compare(0, 8, kSignature, 8) != 0) {
    *why = "not a PNG";
    return false;
  }
  // The stream reads from `bytes` without copying them, so the string must outlive it.
  // IMG_LoadPNG_RW does not close the stream, hence the close below on success and failure alike.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) {
    *why = "not a readable PNG";
    return false;
  }
  const bool fits = s->w >= 1 && s->h >= 1 && s->w <= Promo::kMaxIconSide && s->h <= Promo::kMaxIconSide;
  SDL_FreeSurface(s);
  if (!fits) *why = "larger than " + std::to_string(Promo::kMaxIconSide) + " pixels a side";
  return fits;
}

std::string base_join(std::string base, const std::string& name) {
  if (base.empty() || base.back() != '/') base += '/';
  return base + name;
}

}  // namespace

// The worker uses mutex_, done_ and worker_log_, so it must end before the members go. Setting
// abort_ first cuts a running transfer short and skips the icon requests still to come.
Promo::~Promo() {
  abort_ = true;
  if (worker_.joinable()) worker_.join();
}

// Searches the part between the first "?" and a following "#", pair by pair. For
// "details?ref=a&id=com.app#top" the query is "ref=a&id=com.app", and its second pair gives
// "com.app". A pair such as "uid=5" does not match, since "id=" must open the pair. The value is
// returned as written, with no percent decoding.
std::string Promo::store_id(const std::string& link) {
  const size_t q = link.find('?');
  if (q == std::string::npos) return "";
  const size_t end = link.find('#', q);
  const std::string query = link.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
  size_t pos = 0;
  while (pos <= query.size()) {
    size_t amp = query.find('&', pos);
    if (amp == std::string::npos) amp = query.size();
    const std::string pair = query.substr(pos, amp - pos);
    if (pair.rfind("id=", 0) == 0) return pair.substr(3);
    pos = amp + 1;
  }
  return "";
}

// A hash written as 16 hex digits makes a name of fixed length with no character taken from the
// catalogue, so an entry name holding slashes still gives one plain file. The same name gives the
// same file in later runs.
std::string Promo::cache_name(const std::string& entry_name) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : entry_name) h = (h ^ c) * 1099511628211ull;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx.png", static_cast<unsigned long long>(h));
  return buf;
}

void Promo::ipromo_start(int mode) {
  (void)mode;
  start("IPromo");
}

void Promo::spromo_start(int mode) {
  (void)mode;
  start("SPromo");
}

// In the deterministic form nothing is queued or hooked; the test calls answer() itself. Otherwise
// the hook goes in once, and starts made while the fetch runs just queue, each keeping its own
// answer even when the id repeats.
void Promo::start(const std::string& id) {
  if (deterministic_) return;
  if (!hooked_) {
    hooked_ = true;
    eng().add_hook(Hook::FrameStart, [this] { drain(); });
  }
  if (ready_) {
    answer(id);
    return;
  }
  waiting_.push_back(id);
  if (!fetching_) fetch();
}

void Promo::answer(const std::string& id) {
  AsyncEvent ev;
  ev.kind = kAsyncKind;
  ev.has_map = true;
  ev.map["id"] = id;
  eng().post_async(std::move(ev));
}

// A missing list counts as empty and one of another type fails the whole catalogue, while a single
// bad entry is skipped and the rest still serve.
std::optional<Promo::Parsed> Promo::parse(const std::string& body, std::string* why) {
  std::optional<Json> doc = json_parse(body, why);
  if (!doc) return std::nullopt;
  if (!doc->is_object()) {
    *why = "not a JSON object";
    return std::nullopt;
  }
  Parsed out;
  for (const char* list : {"icon", "static"}) {
    auto it = doc->find(list);
    if (it == doc->end()) continue;
    if (!it->is_array()) {
      *why = std::string("\"") + list + "\" is not a list";
      return std::nullopt;
    }
    const bool icon_role = list[0] == 'i';
    for (const Json& e : *it) {
      if (!e.is_object()) continue;
      auto text = [&e](const char* key) -> const Json* {
        auto f = e.find(key);
        return f != e.end() && f->is_string() ? &*f : nullptr;
      };
      const Json *name = text("name"), *link = text("link"), *icon = text("icon");
      if (!name || !link || !icon || !safe_icon_name(icon->get<std::string>())) continue;
      RawEntry r;
      r.entry.name = name->get<std::string>();
      r.entry.link = link->get<std::string>();
      r.icon_name = icon->get<std::string>();
      if (icon_role) {
        positive_number(e, "display_s", r.entry.display_s);
        positive_number(e, "pause_s", r.entry.pause_s);
        auto ad = e.find("as_ad");
        r.entry.as_ad = ad != e.end() && ((ad->is_boolean() && ad->get<bool>()) ||
                                          (ad->is_number() && ad->get<double>() != 0));
      }
      (icon_role ? out.icons : out.statics).push_back(std::move(r));
    }
  }
  return out;
}

// Runs once: fetching_ stays set until drain() sets ready_, and start() fetches only when neither
// is set. That matters because assigning to worker_ while it is joinable would end the program.
void Promo::fetch() {
  fetching_ = true;
  Engine& e = eng();
  const std::string source = e.global<Settings>().text("promo", "source", "");
  if (source.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = Catalogue{};
    return;
  }
  if (!is_http_address(source)) {
    Catalogue cat;
    std::string why;
    std::optional<Parsed> parsed;
    const std::string path = base_join(source, "catalogue.json");
    if (auto body = file_read(path, &why, kMaxCatalogue)) {
      parsed = parse(*body, &why);
    } else if (why.empty()) {
      why = "missing";
    }
    if (!parsed) {
      e.log().line("promo: " + path + ": " + why + "; nothing to offer");
    } else {
      for (auto* list : {&parsed->icons, &parsed->statics}) {
        for (RawEntry& r : *list) {
          r.entry.icon = *join_inside(source, r.icon_name);
          (list == &parsed->icons ? cat.icons : cat.statics).push_back(std::move(r.entry));
        }
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = std::move(cat);
    return;
  }
  // Paths are made here: the worker never touches the engine.
  const std::string data = e.global<RunConfig>().data_dir;
  worker_ = std::thread([this, source, data] {
    Catalogue cat;
    std::vector<std::string> log;
    HttpLimits limits;
    limits.timeout_ms = kTimeoutMs;
    limits.max_body = kMaxCatalogue;
    limits.abort = &abort_;
    const std::string address = base_join(source, "catalogue.json");
    HttpResult r = http_get(address, limits);
    std::string why = r.error;
    std::optional<Parsed> parsed;
    if (r.ok) parsed = parse(r.body, &why);
    if (!parsed) {
      log.push_back("promo: " + address + ": " + why + "; nothing to offer");
    } else {
      limits.max_body = kMaxIcon;
      for (auto* list : {&parsed->icons, &parsed->statics}) {
        for (RawEntry& raw : *list) {
          const std::string name = std::string(kCacheFolder) + "/" + cache_name(raw.entry.name);
          raw.entry.icon = data + "/" + name;
          const std::string icon_address = base_join(source, raw.icon_name);
          HttpResult icon = abort_ ? HttpResult{} : http_get(icon_address, limits);
          std::string bad = icon.error;
          // A failed icon is logged but its entry stays: a file cached by an earlier run can still
          // serve it, and with no file valid() turns it down.
          if (!icon.ok) {
            log.push_back("promo: " + icon_address + ": " + (bad.empty() ? "not fetched" : bad));
          } else if (!good_icon(icon.body, &bad)) {
            log.push_back("promo: " + icon_address + ": " + bad);
          } else if (!file_write_inside(data, name, icon.body)) {
            log.push_back("promo: cannot write " + raw.entry.icon);
          }
          (list == &parsed->icons ? cat.icons : cat.statics).push_back(std::move(raw.entry));
        }
      }
    }
    // The lock is taken after the transfers, so drain() never waits on the network; log and
    // catalogue are handed over together.
    std::lock_guard<std::mutex> lock(mutex_);
    worker_log_ = std::move(log);
    done_ = std::move(cat);
  });
}

void Promo::drain() {
  std::optional<Catalogue> cat;
  std::vector<std::string> log;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping with empty locals takes the result and clears done_ in one step, so the next frame
    // finds nothing to do. The log is written after the lock is released.
    cat.swap(done_);
    log.swap(worker_log_);
  }
  for (const std::string& l : log) eng().log().line(l);
  if (!cat) return;
  icons_ = std::move(cat->icons);
  statics_ = std::move(cat->statics);
  ready_ = true;
  fetching_ = false;
  std::vector<std::string> owed;
  owed.swap(waiting_);
  for (const std::string& id : owed) answer(id);
}

bool Promo::valid(const PromoEntry& e) const { return !app_installed(store_id(e.link)) && file_exists(e.icon); }

const PromoEntry* Promo::current_icon() const {
  if (deterministic_) return test_icon_ ? &*test_icon_ : nullptr;
  for (const PromoEntry& e : icons_)
    if (valid(e)) return &e;
  return nullptr;
}

bool Promo::ipromo_valid() const {
  if (deterministic_) return test_icon_valid_;
  return current_icon() != nullptr;
}

std::string Promo::ipromo_current() const {
  const PromoEntry* e = current_icon();
  return e ? e->name : kNone;
}

double Promo::ipromo_display_s() const {
  const PromoEntry* e = current_icon();
  return e ? e->display_s : 5;
}

double Promo::ipromo_pause_s() const {
  const PromoEntry* e = current_icon();
  return e ? e->pause_s : 10;
}

std::string Promo::ipromo_link() const {
  const PromoEntry* e = current_icon();
  return e ? e->link : "";
}

std::string Promo::ipromo_icon_path() const {
  const PromoEntry* e = current_icon();
  return e ? e->icon : "";
}

bool Promo::ipromo_as_ad() const {
  const PromoEntry* e = current_icon();
  return e && e->as_ad;
}

void Promo::set_icon_promo(std::optional<PromoEntry> entry, bool valid) {
  test_icon_ = std::move(entry);
  test_icon_valid_ = valid;
}

void Promo::set_static_entries(std::vector<std::pair<PromoEntry, bool>> entries) {
  statics_.clear();
  test_static_valid_.clear();
  for (auto& [e, ok] : entries) {
    statics_.push_back(std::move(e));
    test_static_valid_.push_back(ok);
  }
  static_at_ = -1;
}

bool Promo::static_valid(size_t i) const {
  if (!deterministic_) return valid(statics_[i]);
  return test_static_valid_[i] && !app_installed(store_id(statics_[i].link));
}

int Promo::spromo_valid_count() const {
  int n = 0;
  for (size_t i = 0; i < statics_.size(); ++i) n += static_cast<int>(static_valid(i));
  return n;
}

std::string Promo::spromo_next() {
  // asks_ advances only when a limit is set: with empty_after_ 2 the first two calls go on and the
  // third gives kNone.
  if (deterministic_ && empty_after_ >= 0 && asks_++ >= empty_after_) return kNone;
  const int n = static_cast<int>(statics_.size());
  // Starts one past the current entry and ends on it, so a sole valid entry is given again. With 3
  // entries and static_at_ 2 the order is 0, 1, 2; from -1 it is the same. An empty list skips the
  // loop, so `% n` cannot divide by zero.
  for (int k = 1; k <= n; ++k) {
    const int i = (static_at_ + k) % n;
    if (static_valid(static_cast<size_t>(i))) {
      static_at_ = i;
      return statics_[static_cast<size_t>(i)].name;
    }
  }
  static_at_ = -1;
  return kNone;
}

std::string Promo::spromo_link() const {
  return static_at_ >= 0 ? statics_[static_cast<size_t>(static_at_)].link : "";
}

std::string Promo::spromo_icon_path() const {
  return static_at_ >= 0 ? statics_[static_cast<size_t>(static_at_)].icon : "";
}

}  // namespace plat
