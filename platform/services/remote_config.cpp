/*
 * Serves key and value settings from three places: defaults passed to start(), values kept from an
 * earlier launch, and one fetch per run. start() loads the first two, then gets the third on a
 * worker thread or, for a file, on the spot; the Outcome waits in done_ until drain() takes it at
 * a frame start and answer() posts the event. The caller then reports applied(), which saves the
 * new values, or apply_failed(). fetched_ is touched on the frame thread alone, so reads need no
 * lock.
 */
#include "platform/services/remote_config.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "platform/services/http.h"

namespace plat {

// The whole text must be used up: " 1.5 " gives 1.5 and "1e3" gives 1000, while "1.5x" leaves end
// short of e and gives nothing. std::from_chars ignores the locale, and since it also takes "inf"
// and "nan", isfinite() shuts those out.
std::optional<double> strict_number(const std::string& text) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  if (b == e) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || end != e || !std::isfinite(v)) return std::nullopt;
  return v;
}

RemoteConfig::~RemoteConfig() {
  abort_ = true;
  if (worker_.joinable()) worker_.join();
}

void RemoteConfig::start(const std::string& defaults, int mode) {
  (void)mode;
  if (started_) return;
  started_ = true;
  Engine& e = eng();

  // "key;value;key;value": a key without its value (an odd count) is dropped.
  std::vector<std::string> pieces;
  size_t pos = 0;
  for (;;) {
    const size_t sep = defaults.find(';', pos);
    pieces.push_back(defaults.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos));
    if (sep == std::string::npos) break;
    pos = sep + 1;
  }
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    defaults_[pieces[i]] = Entry{pieces[i + 1], strict_number(pieces[i + 1])};
  }

  // Kept values that cannot be read go at once, so a damaged file cannot come back
  // at every launch.
  const std::string kept_path = data_path(kKeptFile);
  std::string why;
  if (auto kept = protected_map_load(kept_path, &why)) {
    // Kept values go back through JSON text so that they are read by the same rules as a fetched
    // body.
    if (auto entries = parse_body(json_write(*kept), &why)) {
      fetched_ = std::move(*entries);
      from_kept_ = true;
    }
  }
  if (!why.empty()) drop_kept(why);

  e.add_hook(Hook::FrameStart, [this] { drain(); });

  const std::string source = e.global<Settings>().text("remote_config", "source", "");
  if (source.empty()) {
    // Queued like a finished fetch, so the failure also reaches the game through drain() rather
    // than from inside start().
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = Outcome{false, {}, "no source"};
  } else if (is_http_address(source)) {
    worker_ = std::thread([this, source] {
      HttpLimits limits;
      limits.timeout_ms = kTimeoutMs;
      limits.max_body = kMaxBody;
      limits.abort = &abort_;
      HttpResult r = http_get(source, limits);
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = Outcome{r.ok, std::move(r.body), std::move(r.error)};
    });
  } else {
    fetch_file(source);
  }
}

// The size is checked before the read, so a file beyond kMaxBody is refused without loading it.
void RemoteConfig::fetch_file(const std::string& path) {
  Outcome out;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    out.error = "cannot read " + path;
  } else if (size > kMaxBody) {
    out.error = path + " is larger than " + std::to_string(kMaxBody) + " bytes";
  } else if (auto body = file_read(path)) {
    out.ok = true;
    out.body = std::move(*body);
  } else {
    out.error = "cannot read " + path;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  done_ = std::move(out);
}

// The string "5" and the number 5 both give text "5" and number 5; true gives the text "true" and
// no number. `parsed` is filled last, because moving *j out earlier would empty the object being
// walked.
std::optional<RemoteConfig::Entries> RemoteConfig::parse_body(const std::string& body, std::string* why, Json* parsed) {
  std::string error;
  std::optional<Json> j = json_parse(body, &error);
  if (!j || !j->is_object()) {
    if (why) *why = j ? "not a JSON object" : error;
    return std::nullopt;
  }
  Entries out;
  for (auto it = j->begin(); it != j->end(); ++it) {
    const Json& v = it.value();
    Entry en;
    if (v.is_string()) {
      en.text = v.get<std::string>();
      en.number = strict_number(en.text);
    } else if (v.is_number()) {
      en.text = json_write(v);
      en.number = v.get<double>();
    } else {
      en.text = json_write(v);
    }
    out[it.key()] = std::move(en);
  }
  if (parsed) *parsed = std::move(*j);
  return out;
}

void RemoteConfig::drop_kept(const std::string& why) {
  file_delete(data_path(kKeptFile));
  eng().log().line("remote_config: kept values dropped: " + why);
}

void RemoteConfig::applied() {
  if (!to_keep_) return;
  // Kept for the next launch; a failed write only loses that.
  if (!protected_map_save(data_path(kKeptFile), *to_keep_)) eng().log().line("remote_config: cannot keep the fetched values");
  to_keep_.reset();
}

// Three cases: newly fetched values lose their place in to_keep_ but stay in force; values from
// the kept file are dropped with the file, and true tells the caller to read again; with neither,
// nothing changes.
bool RemoteConfig::apply_failed(const std::string& why) {
  if (to_keep_) {
    to_keep_.reset();
    eng().log().line("remote_config: fetched values not kept: " + why);
    return false;
  }
  if (!from_kept_ || !fetched_) return false;
  fetched_.reset();
  from_kept_ = false;
  drop_kept(why);
  return true;
}

void RemoteConfig::drain() {
  std::optional<Outcome> out;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(done_);
  }
  if (out) answer(*out);
}

void RemoteConfig::answer(const Outcome& out) {
  Engine& e = eng();
  bool ok = false;
  // On failure fetched_ is left as it is, so kept values or defaults go on serving; the event is
  // posted either way.
  if (out.ok) {
    std::string why;
    Json parsed;
    if (auto entries = parse_body(out.body, &why, &parsed)) {
      fetched_ = std::move(*entries);
      from_kept_ = false;
      // Kept only once the game has applied it (applied()), so an answer that breaks
      // the apply never serves the next launch.
      to_keep_ = std::move(parsed);
      ok = true;
    } else {
      e.log().line("remote_config: fetch failed: the answer is not a JSON object (" + why + ")");
    }
  } else {
    e.log().line("remote_config: fetch failed: " + out.error);
  }
  AsyncEvent ev;
  ev.kind = kAsyncKind;
  ev.has_map = true;
  ev.map["id"] = std::string("remote_config");
  ev.map["fetch"] = ok ? 1.0 : 0.0;
  e.post_async(std::move(ev));
}

// The fallback works key by key: a key missing from the fetched values is still looked up in the
// defaults.
const RemoteConfig::Entry* RemoteConfig::find(const std::string& key) const {
  if (fetched_) {
    auto it = fetched_->find(key);
    if (it != fetched_->end()) return &it->second;
  }
  auto it = defaults_.find(key);
  return it == defaults_.end() ? nullptr : &it->second;
}

std::string RemoteConfig::text(const std::string& key) const {
  const Entry* en = find(key);
  return en ? en->text : std::string();
}

std::optional<double> RemoteConfig::number(const std::string& key) const {
  const Entry* en = find(key);
  return en ? en->number : std::nullopt;
}

}  // namespace plat
