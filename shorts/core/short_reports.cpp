/*
 * Sends a short's start and end to analytics, each event once per group, and grades the score as
 * 1, 0.5 or 0 for the progress events.
 */
#include "shorts/core/short_reports.h"

#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "services/analytics/send_event.h"
#include "shorts/core/shorts_globals.h"

namespace {
constexpr const char* kFolder = "ab_tests";
}

void short_game_start(const std::string& name) {
  send_event(kFolder, "shorts", "game_dumps", name, "enter");
  send_event(kFolder, kShortsBarGroup, "game_dumps", name, "enter");
}

double short_result(double score, double weight) {
  // Tested first, so a score of 0 at weight 0 gives 1, not 0. A score of 0.7 at weight 1.3 gives
  // 0.5.
  if (score >= weight) return 1;
  if (score <= 0) return 0;
  return 0.5;
}

void short_game_end(const std::string& name, const std::string& colour_name, double score, double weight) {
  const analytics* a = plat::eng().first<analytics>();
  // Without an analytics instance the counter stays as it is, but the events are still sent.
  if (a && a->shorts_first_play == 1) shorts_globals().first_game_counter += 1;
  send_event(kFolder, "shorts", "game_dumps", name, "end");
  send_event(kFolder, kShortsBarGroup, "game_dumps", name, "end");
  const double r = short_result(score, weight);
  send_event(kFolder, "shorts", "game_progress", name, r);
  send_event(kFolder, "shorts", "color_progress", colour_name, r);
  send_event(kFolder, kShortsBarGroup, "game_progress", name, r);
  send_event(kFolder, kShortsBarGroup, "color_progress", colour_name, r);
}
