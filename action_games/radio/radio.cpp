/*
 * Runs the tuning game as a chain of timers around new_task and success. Creation loads the pack
 * and starts the noise and the opening voice; a frame later timer 1 draws the peaks and raises
 * event 0, which lays out the stations and places the needle. From then on the indicator writes
 * the stream and volume shares and arms timer 0, while on_step here turns them into voices and
 * gains. When timer 0 runs out, success locks the wheel and unlocks the equalizer until event 0
 * comes again.
 */
#include "action_games/radio/radio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "action_games/radio/colorwave.h"
#include "action_games/radio/equalizer.h"
#include "action_games/radio/indicator.h"
#include "action_games/radio/note_emitter.h"
#include "action_games/radio/radio_pieces.h"
#include "action_games/radio/radio_wheel.h"
#include "action_games/radio/required_color.h"
#include "action_games/radio/wheel_drag.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "services/ads/Mediation.h"
#include "services/analytics/send_event.h"
#include "shell/colours/cols.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "shell/view/load_sprite.h"

namespace {

// #RRGGBB of red, green, yellow, blue, pink, purple, white, brown, orange, grey.
constexpr std::array<int, radio::kColours> kPalette{0xFF2003, 0x81CC00, 0xFFF204, 0x414CEC, 0xFF5C83,
                                                    0xB237BD, 0xFFFFFF, 0x8C3F04, 0xFF9704, 0x8D8989};

// #RRGGBB as the engine's colour value (red in the low byte).
constexpr int bgr(int rgb) { return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16); }

constexpr const char* kDir = "sd/radio/";

// Takes the handle by reference and clears it, so a second call does nothing and later tests see
// that no voice is held.
void stop_voice(int& voice) {
  if (voice != -1) game_audio().stop(voice);
  voice = -1;
}

std::string task_part(int n) { return "color_" + std::to_string(n); }

}  // namespace

// Index 0 turns 0xFF2003 into 0x0320FF. The indicator compares these values to decide whether it
// is tuned, so station colours must come from here too.
int get_radio_color(int index) {
  if (index < 0 || index >= radio::kColours) return 0;
  return bgr(kPalette[static_cast<size_t>(index)]);
}

std::string radio_color_clip(int index) {
  if (index < 0 || index >= radio::kColours) return "";
  // The short list has black at 7; the radio has none.
  const auto row = cols.short_row(index < 7 ? index : index + 1);
  return row ? std::string(row->clip) : "";
}

radio::~radio() { release(); }

// release deletes and clears images through this list; a field left out of it would keep its
// handle after the controller ends.
std::vector<int*> radio::images() {
  return {&spr_arrow_down,        &spr_arrow_up,         &spr_equalizer,      &spr_indicator,
          &spr_note,              &spr_radio,            &spr_radio_bg,       &spr_radio_wheel,
          &spr_radio_wheel_bg,    &spr_radio_wheel_light, &spr_radio_wheel_side, &spr_required_color,
          &spr_glow,              &spr_table,            &spr_wave_panel};
}

// The order is a rule: ten main streams by palette index, then their ten variants in the same
// order, then the two extras. stream_of and load_assets both index by it.
std::vector<int*> radio::streams() {
  return {&snd_radio_sound1,   &snd_radio_sound2,   &snd_radio_sound3,   &snd_radio_sound4,   &snd_radio_sound5,
          &snd_radio_sound6,   &snd_radio_sound7,   &snd_radio_sound8,   &snd_radio_sound9,   &snd_radio_sound10,
          &snd_radio_sound1_0, &snd_radio_sound2_0, &snd_radio_sound3_0, &snd_radio_sound4_0, &snd_radio_sound5_0,
          &snd_radio_sound6_0, &snd_radio_sound7_0, &snd_radio_sound8_0, &snd_radio_sound9_0, &snd_radio_sound10_0,
          &snd_radio_sound_opera, &snd_radio_noise};
}

int radio::stream_of(int c, bool main) const {
  if (c < 0 || c >= kColours) return -1;
  // Colour 2 as a variant is entry 2 + 10 = 12, snd_radio_sound3_0. The cast is needed because
  // streams() is not const; the field is only read here.
  return *const_cast<radio*>(this)->streams()[static_cast<size_t>(c + (main ? 0 : kColours))];
}

std::string radio::stream_name(int stream) const {
  // Streams that did not open also hold -1, so without this test -1 would match the first such
  // field.
  if (stream == -1) return "none";
  for (int c = 0; c < kColours; ++c) {
    if (stream == stream_of(c, true)) return "snd_radio_sound" + std::to_string(c + 1);
    if (stream == stream_of(c, false)) return "snd_radio_sound" + std::to_string(c + 1) + "_0";
  }
  if (stream == snd_radio_sound_opera) return "snd_radio_sound_opera";
  if (stream == snd_radio_noise) return "snd_radio_noise";
  return "none";
}

void radio::load_assets() {
  struct Image {
    int radio::*field;
    const char* key;
    const char* file;
    double xo, yo;  // origin codes (0 left/top, 1 middle, 2 right/bottom) or pixels
  };
  static const Image kImages[] = {
      {&radio::spr_arrow_down, "spr_arrow_down", "arrow.png", 1, 0},
      {&radio::spr_arrow_up, "spr_arrow_up", "arrow_0.png", 1, 2},
      {&radio::spr_equalizer, "spr_equalizer", "equalizer.png", 1, 1},
      {&radio::spr_indicator, "spr_indicator", "stick.png", 1, 1},
      {&radio::spr_note, "spr_note", "note.png", 12, 58},
      {&radio::spr_radio, "spr_radio", "radio.png", 1, 2},
      {&radio::spr_radio_bg, "spr_radio_bg", "bg.png", 1, 1},
      {&radio::spr_radio_wheel, "spr_radio_wheel", "switch_2.png", 0, 0},
      {&radio::spr_radio_wheel_bg, "spr_radio_wheel_bg", "switch_3.png", 0, 0},
      {&radio::spr_radio_wheel_light, "spr_radio_wheel_light", "switch_0.png", 2, 0},
      {&radio::spr_radio_wheel_side, "spr_radio_wheel_side", "switch_1.png", 2, 0},
      {&radio::spr_required_color, "spr_required_color", "required_color.png", 1, 1},
      {&radio::spr_glow, "spr_glow", "glow.png", 1, 1},
      {&radio::spr_table, "spr_table", "table.png", 702, 489},
      {&radio::spr_wave_panel, "spr_wave_panel", "fm.png", 0, 0},
  };
  for (const Image& i : kImages) this->*i.field = load_sprite(i.key, std::string(kDir) + i.file, i.xo, i.yo);

  // The files say "saund"; a missing or unreadable one opens as none and stays silent.
  plat::Audio& a = game_audio();
  // Pointers to the fields themselves, so the loop below fills both sets of ten by index.
  const std::vector<int*> fields = streams();
  auto open = [&](const std::string& file) {
    const std::string path = plat::read_path(std::string(kDir) + "sounds/" + file);
    return path.empty() ? plat::kNoSound : a.open_stream(path);
  };
  for (int c = 0; c < kColours; ++c) {
    const std::string n = std::to_string(c + 1);
    *fields[static_cast<size_t>(c)] = open("snd_radio_saund" + n + ".ogg");
    *fields[static_cast<size_t>(c + kColours)] = open("snd_radio_saund" + n + "_0.ogg");
  }
  snd_radio_sound_opera = open("snd_radio_saund_opera.ogg");
  snd_radio_noise = open("snd_radio_noise.ogg");
}

void radio::on_create() {
  plat::Engine& e = plat::eng();
  game_audio().stop(sound_named("snd_music"));
  // Must come before the noise starts and the panel is measured, since both use handles it fills.
  load_assets();
  noise_voice = snd(snd_radio_noise, true);

  sprite_index = spr_radio;
  image_speed = 0;
  plat::Graphics& g = e.gfx();
  // The 14 is the 7 px inset on both sides; the 13 is 6 px above and 7 below. A panel image 614
  // wide leaves a window of 600.
  wave_panel_width = g.image_width(spr_wave_panel) - 14;
  wave_panel_height = g.image_height(spr_wave_panel) - 13;
  colors.clear();
  for (int c = 0; c < kColours; ++c) colors.push_back(c);
  required_colors_list = colors;
  e.rng().shuffle(required_colors_list);

  // The opening voice leads through timer 3 to the control voice and through timer 4 to
  // allow_play_sound. With no opening voice the flag is set now, and the first task arms the
  // colour name itself.
  start_sound = snd("en_colors_game_radio_start");
  if (start_sound != -1) {
    alarm[3] = hold_frames(start_sound);
  } else {
    allow_play_sound = true;
  }
  // The first task waits a frame because new_task looks up the panel, needle and other instances,
  // which are created after the controller.
  alarm[1] = 1;
  alarm[6] = 60;
}

// Draws a fresh set of peaks for one stream, replacing its old one. k counts from 1 while
// stream_of counts from 0. A stream that did not open gets no entry, so nothing is filed under -1.
void radio::generate_peaks(int k, bool main) {
  const int stream = stream_of(k - 1, main);
  if (stream == -1) return;
  std::map<int, int> peaks;
  plat::Random& r = plat::eng().rng();
  for (int col = 1; col <= equalizer::kColumns; ++col) {
    // About three columns in ten get a height of 1 to 6; the others stay out of the map.
    if (r.random(1.0) > 0.7) peaks[col] = static_cast<int>(r.irandom_range(1, 6));
  }
  eq_peaks[stream] = std::move(peaks);
}

void radio::on_timer(int n) {
  plat::Engine& e = plat::eng();
  switch (n) {
    case 0:
      success();
      break;
    case 1:
      for (int k = 1; k <= kColours; ++k) {
        generate_peaks(k, true);
        generate_peaks(k, false);
      }
      user_event(0);
      break;
    case 2:
      // An empty clip name leaves color_sound as it was, and nothing is said.
      if (const std::string clip = radio_color_clip(required_color); !clip.empty()) color_sound = snd(clip, false, true);
      break;
    case 3:
      control_sound = snd("en_colors_game_radio_control");
      if (control_sound != -1) {
        alarm[4] = hold_frames(control_sound);
      } else {
        // A language without this one line must still say the colour names.
        allow_play_sound = true;
        alarm[2] = kNameDelay;
      }
      break;
    case 4:
      allow_play_sound = true;
      alarm[2] = kNameDelay;
      break;
    case 5:
      playtime += 3;
      alarm[5] = kTaskTimer;
      break;
    case 6:
      swipe_timing += 1;
      alarm[6] = 60;
      break;
    default:
      break;
  }
  (void)e;
}

void radio::on_user_event(int n) {
  if (n == 0) new_task();
}

// Clears what the last task left running, picks the next colour, then builds the stations and
// places the needle. The first task and restarts both come through here, so it must cope with
// finding old stations or none.
void radio::new_task() {
  plat::Engine& e = plat::eng();
  plat::Random& r = e.rng();
  // Cancels a name still waiting from the last task, which would otherwise be spoken at a moment
  // timed for that task.
  alarm[2] = -1;
  if (snd_controller* c = e.first<snd_controller>()) c->sound_queue.clear();
  stop_voice(color_sound);
  e.destroy_all<colorwave>();
  if (wheel_drag* w = e.first<wheel_drag>()) {
    w->lock = false;
    w->swipe_count = 0;
  }
  if (equalizer* q = e.first<equalizer>()) {
    q->pressed = false;
    q->set_lock(true);
  }
  // Drops any success countdown still running. The zero shares keep both voices mute until the
  // indicator writes the new station's mix.
  bol = false;
  alarm[0] = -1;
  sound_percent = 0;
  white_noise_percent = 0;

  // Colours are drawn from a shuffled bag, so ten tasks ask for ten different ones. The eleventh
  // refills it and raises game_count.
  if (required_colors_list.empty()) {
    ++game_count;
    required_colors_list = colors;
    r.shuffle(required_colors_list);
  }
  required_color = required_colors_list.front();
  required_colors_list.erase(required_colors_list.begin());
  ++color_num;
  const int asked = get_radio_color(required_color);
  if (::required_color* s = e.first<::required_color>()) s->color = asked;

  const wave_panel* panel = e.first<wave_panel>();
  const double x0 = (panel ? panel->x : 0) + wave_panel::kInsetX;
  const double y0 = (panel ? panel->y : 0) + wave_panel::kInsetY;
  const int n = static_cast<int>(r.irandom_range(6, 10));
  const int p = static_cast<int>(r.irandom_range(0, n - 1));
  // Upper bound of the raw widths: a 600 px window with 6 stations draws from 70 to 200. The
  // widths need not add up to the window yet.
  const long long widest = static_cast<long long>(std::floor(wave_panel_width / n + 100));
  std::vector<colorwave*> stations;
  int previous = -1;
  bool opera = false;
  controller_hand_help* hint = e.first<controller_hand_help>();
  for (int i = 0; i < n; ++i) {
    int c = required_color;
    if (i != p) {
      // Barring the asked colour makes it appear exactly once, and barring the previous one keeps
      // neighbours different. At most two of the ten are barred, so the loop can end.
      do {
        c = static_cast<int>(r.irandom_range(0, kColours - 1));
      } while (c == required_color || c == previous);
    }
    int stream = stream_of(c, true);
    if (i != p) {
      // Stations other than the asked one have a one in six chance of the opera stream until one
      // gets it, so a task has at most one. It keeps the colour drawn for it.
      if (!opera && r.irandom_range(0, 5) == 0) {
        stream = snd_radio_sound_opera;
        opera = true;
      } else {
        stream = stream_of(c, false);
      }
    }
    const double raw = static_cast<double>(r.irandom_range(70, widest));
    colorwave* w = e.create<colorwave>(0, y0, colorwave::kDepth, [&](colorwave& s) {
      s.width = raw;
      s.sound = stream;
      s.color = get_radio_color(c);
      s.sound_name = stream == snd_radio_sound_opera && i != p ? "snd_radio_sound_opera"
                                                                : "snd_radio_sound" + std::to_string(c + 1) +
                                                                      (i == p ? "" : "_0");
    });
    stations.push_back(w);
    // The hint hand later compares this station's x with the needle's to choose its direction.
    if (i == p && hint) hint->target = w->id();
    previous = c;
  }

  // Positions wait until the widths are all drawn, because scaling needs their sum. In a 600 px
  // window, raw widths adding to 800 shrink a 200 px station to 150, and the stations then fill
  // the window without gaps.
  double sum = 0;
  for (const colorwave* s : stations) sum += s->width;
  double edge = x0;
  for (colorwave* s : stations) {
    s->x = edge;
    s->width = s->width * wave_panel_width / sum;
    edge += s->width;
    // Raised only once this station's x and width are final.
    s->user_event(0);
  }
  // Needs the final layout, and must precede the event below, which reports the distance it
  // stores.
  place_needle(stations[static_cast<size_t>(p)]->x, stations[static_cast<size_t>(p)]->width);

  playtime = 0;
  alarm[5] = kTaskTimer;
  send_event(services_globals().radio_prefix, task_part(color_num), "enter", distance_to_target_color);
  // While the opening voices play the flag is false, and timer 3 or 4 arms the name when they are
  // over.
  if (allow_play_sound) alarm[2] = kNameDelay;
  if (hint) hint->alarm[0] = kHintDelay;
}

// Puts the needle on a whole pixel more than 100 px from the asked station, given that station's
// left edge and width, so a task does not open next to its answer.
void radio::place_needle(double sx, double sw) {
  plat::Engine& e = plat::eng();
  indicator* needle = e.first<indicator>();
  if (!needle) return;
  const wave_panel* panel = e.first<wave_panel>();
  const double lo = (panel ? panel->x : 0) + wave_panel::kInsetX;
  const double hi = lo + wave_panel_width;
  auto near_station = [&](double nx) { return nx >= sx - 100 && nx <= sx + sw + 100; };
  double nx = 0;
  int tries = 0;
  do {
    nx = static_cast<double>(e.rng().irandom_range(static_cast<long long>(std::ceil(lo)),
                                                   static_cast<long long>(std::floor(hi))));
  } while (near_station(nx) && ++tries < kNeedleTries);
  // If the draws all fell too near, the end with the larger gap is used: in a window from 127 to
  // 727, gaps of 90 and 60 px put the needle at 127.
  if (near_station(nx)) nx = (sx - lo > hi - (sx + sw)) ? std::ceil(lo) : std::floor(hi);
  needle->x = nx;
  // Counts from the station's nearer edge: for one from 300 to 400, a needle at 550 stores 150 and
  // one at 180 stores 120.
  distance_to_target_color = nx < sx ? std::round(sx - nx) : std::round(nx - (sx + sw));
}

// Ends the tuning: the wheel stops taking drags, the equalizer and the hint move on to the closing
// tap, and the result is reported.
void radio::success() {
  plat::Engine& e = plat::eng();
  if (wheel_drag* w = e.first<wheel_drag>()) {
    w->md = false;
    w->lock = true;
  }
  equalizer* q = e.first<equalizer>();
  if (q) q->set_lock(false);
  if (controller_hand_help* c = e.first<controller_hand_help>()) {
    c->target = q ? q->id() : plat::kNoInstance;
    c->alarm[0] = kEqualizerHintDelay;
  }
  // Praise is skipped while the colour name is still speaking, so the two do not overlap.
  if (!shell_globals().game_over_show && allow_play_sound &&
      (color_sound == -1 || !game_audio().is_playing(color_sound))) {
    const int praise = snd("en_gc_inspiration_" + std::to_string(e.rng().irandom_range(1, 10)));
    if (praise != -1) {
      if (Mediation* m = e.first<Mediation>()) {
        m->block_inter_due_to_voice = true;
        // Length in seconds times 60 frames, rounded up. The tiny subtraction stops a rounding
        // error from adding a frame: 2.5 s stays 150.
        m->alarm[2] = static_cast<int>(std::ceil(game_audio().length(praise) * 60 - 1e-9));
      }
    }
  }
  // Freezes playtime before it is reported. It grows in whole 3 s steps, so a task of 10 s reports
  // 9.
  alarm[5] = -1;
  const std::string& prefix = services_globals().radio_prefix;
  send_event(prefix, task_part(color_num), "finish", distance_to_target_color, playtime);
  ++color_count;
  send_event(prefix, "loop", color_count);
  send_event(prefix, "loop", game_count);
}

void radio::on_step() {
  if (sound == -1) return;
  plat::Audio& a = game_audio();
  // Restarts a stream that has ended, which loops the music, and starts the new one after the
  // indicator stopped the old. exiting prevents a restart while the room is being left.
  if ((sound_voice == -1 || !a.is_playing(sound_voice)) && !exiting) sound_voice = snd(sound);
  if (sound_voice != -1) a.set_gain(sound_voice, sound_percent * 0.8);
  if (noise_voice != -1) a.set_gain(noise_voice, white_noise_percent);
}

void radio::on_room_end() {
  ShellGlobals& s = shell_globals();
  if (s.last_sound != -1) game_audio().stop(s.last_sound);
  stop_voice(start_sound);
  stop_voice(control_sound);
  plat::eng().destroy(this);
  release();
}

void radio::on_destroy() { release(); }

// Reached from room end, on_destroy and the destructor; released_ lets the first call do the work
// and makes the rest return. With no engine left there is no mixer or graphics to call, so it
// stops there.
void radio::release() {
  if (released_) return;
  released_ = true;
  if (!plat::has_engine()) return;
  plat::Audio& a = game_audio();
  for (int* s : streams()) {
    if (*s == -1) continue;
    // Stopped before being freed, so that no voice is still playing from a stream that is gone.
    a.stop(*s);
    a.free_sound(*s);
    *s = -1;
  }
  sound = -1;
  sound_voice = -1;
  noise_voice = -1;
  colors.clear();
  required_colors_list.clear();
  eq_peaks.clear();
  plat::Graphics& g = plat::eng().gfx();
  for (int* i : images()) {
    if (*i != -1 && *i != g.gear()) g.delete_image(*i);
    *i = -1;
  }
  // It held a copy of spr_radio, whose image has just been given up.
  sprite_index = -1;
}
