/*
 * Turns a level number into a scene and tracks which level comes next. Room creation loads the
 * saved mode and level into the shared globals, then creates the controller. create_level reads
 * those globals, fetches the level's JSON record and checks its values, so a bad entry costs one
 * piece and not the whole level. After a win g14_next_level moves the globals on and saves them;
 * create_level must run again to show the new level. Levels go in order first (mode 0), then in
 * shuffled rounds (mode 1).
 */
#include "action_games/birds_attack/level_builder.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "action_games/birds_attack/wingtoss_levels.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/view/setup_view.h"

namespace {

constexpr const char* kSection = "birds_attack";
constexpr double kBallsDefault[3] = {0, 1, 2};

// The ranges are inclusive and join without gaps from 0 to 49. Each colour number appears once, so
// neighbouring stages differ, which g14_next_level relies on to notice a stage change.
struct Stage {
  int first, last;
  double scale;
  int colour;
};
constexpr Stage kStages[] = {{0, 4, 5, 0},   {5, 9, 5, 8},    {10, 15, 8, 7},  {16, 20, 7, 6}, {21, 25, 7, 4},
                             {26, 31, 7, 5}, {32, 37, 11, 1}, {38, 43, 15, 3}, {44, 49, 16, 2}};

// The blend holds the bytes of the hex text in reverse order: "#063FFF" becomes 0xFF3F06. A row's
// position is its colour number, so reordering the rows changes what a stored number means.
constexpr struct {
  const char* hex;
  int blend;
  const char* voice;
} kPalette[] = {{"#063FFF", 0xFF3F06, "en_gc_blue"},   {"#712509", 0x092571, "en_gc_brown"},
                {"#2BE30A", 0x0AE32B, "en_gc_green"},  {"#00BCFF", 0xFFBC00, "en_gc_lightblue"},
                {"#FC6806", 0x0668FC, "en_gc_orange"}, {"#FF72A1", 0xA172FF, "en_gc_pink"},
                {"#FF0600", 0x0006FF, "en_gc_red"},    {"#7A09FF", 0xFF097A, "en_gc_purple"},
                {"#FFDA14", 0x14DAFF, "en_gc_yellow"}};

// NaN and infinity fail the first test, so a cast to int after this check is in range.
bool is_level(double v) { return std::isfinite(v) && v == std::floor(v) && v >= 0 && v < kG14Levels; }

// A finite number the physics layer takes as a position or rotation.
bool usable(const plat::Json& v) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && std::abs(d) <= 1e6;
}

std::vector<int> shuffled_levels() {
  std::vector<int> all(kG14Levels);
  std::iota(all.begin(), all.end(), 0);
  plat::eng().rng().shuffle(all);
  return all;
}

// Stores the levels as doubles in the list text that g14_read_save parses back.
std::string list_text(const std::vector<int>& list) {
  std::vector<plat::Value> v;
  for (int i : list) v.emplace_back(static_cast<double>(i));
  return plat::list_to_text(v);
}

plat::Json empty_record() { return plat::Json::object(); }

plat::Json record_of_level(int level) {
  if (shell_globals().g14_json_mode) {
    std::string error;
    plat::Json rec = g14_level_from_file(plat::data_path("wingtoss.json"), level, &error);
    if (!error.empty()) sd(error);
    return rec;
  }
  // The table must be filled before the lookup. A missing, non-text or unparsable entry gives an
  // empty record, and create_level then builds with its defaults.
  wingtoss_levels();
  const plat::Value* v = plat::map_get(plat::eng().vars(), "birds_attack_" + std::to_string(level));
  if (!v || !plat::value_is_text(*v)) return empty_record();
  auto rec = plat::json_parse(std::get<std::string>(*v));
  return rec && rec->is_object() ? *rec : empty_record();
}

// y grows downwards, so raising subtracts. An instance with a body is moved through the physics
// layer, not by writing y.
void move_up(plat::Instance& i, double d) {
  if (plat::has_body(i))
    plat::set_body_position(i, i.x, i.y - d);
  else
    i.y -= d;
}

}  // namespace

int g14_blend(double colour) {
  // The -1 that create_level stores for a missing colour ends here as kG14NoColour, as do
  // fractions and numbers above 8.
  if (!std::isfinite(colour) || colour != std::floor(colour) || colour < 0 || colour > 8) return kG14NoColour;
  const auto& c = g14_globals().g14_colors;
  const auto i = static_cast<std::size_t>(colour);
  // Falls back to the built-in row while g14_colors is still empty or too short.
  return i < c.size() ? c[i] : kPalette[i].blend;
}

void g14_set_palette() {
  G14Globals& g = g14_globals();
  g.g14_colors.clear();
  g.g14_colors_sounds.clear();
  for (const auto& p : kPalette) {
    g.g14_colors.push_back(p.blend);
    g.g14_colors_sounds.push_back(p.voice);
  }
}

plat::Json g14_level_from_file(const std::string& path, int level, std::string* error) {
  const auto line = plat::text_read_first_line(path);
  if (!line) {
    *error = "wingtoss.json: cannot be read";
    return empty_record();
  }
  std::string why;
  auto all = plat::json_parse(*line, &why);
  if (!all) {
    *error = "wingtoss.json: " + why;
    return empty_record();
  }
  const std::string key = std::to_string(level);
  // A level absent from a readable file is not an error: the record is empty and `error` stays
  // untouched.
  if (!all->is_object() || !all->contains(key) || !(*all)[key].is_object()) return empty_record();
  return (*all)[key];
}

void g14_read_save(const std::string& path) {
  G14Globals& g = g14_globals();
  plat::IniFile save(path);
  // Values that name no level read as the start, so a damaged file never locks
  // the game.
  g.g14_mode = save.read_number(kSection, "mode", 0) == 1 ? 1 : 0;
  // In mode 0 the shuffle is neither read nor changed.
  if (g.g14_mode == 0) {
    const double level = save.read_number(kSection, "cur_level", 0);
    g.cur_level = is_level(level) ? static_cast<int>(level) : 0;
    return;
  }
  g.g14_random_levels.clear();
  const std::string text = save.read_text(kSection, "random_list", "");
  if (!text.empty())
    if (auto list = plat::list_from_text(text))
      for (const plat::Value& v : *list)
        if (plat::value_is_number(v) && is_level(std::get<double>(v)))
          g.g14_random_levels.push_back(static_cast<int>(std::get<double>(v)));
  // The list is a queue whose front is the current level. Entries that name no level were dropped,
  // so 3, -1, 7 leaves 3, 7; if nothing remains, a new round is drawn.
  if (g.g14_random_levels.empty()) g.g14_random_levels = shuffled_levels();
  g.cur_level = g.g14_random_levels.front();
}

void g14_room_creation() {
  ShellGlobals& s = shell_globals();
  // Developer mode keeps the level already in the globals, for one room creation only, as the flag
  // is cleared right after.
  if (!s.g14_devmode) g14_read_save(plat::data_path("save.ini"));
  s.g14_devmode = false;
  G14Globals& g = g14_globals();
  g.g14_width = 2880;
  g14_set_palette();
  plat::eng().create_layer<g14_controller>(0, 0, "Controller");
  if (plat::PhysicsWorld* w = plat::physics()) w->set_steps(2);
}

std::array<double, 2> get_g14_flask_data(double level) {
  // Level 7 gives {5, 8}. A fraction such as 7.5 lies inside a range but fails the whole-number
  // test and takes the fallback.
  for (const Stage& st : kStages)
    if (level >= st.first && level <= st.last && level == std::floor(level)) return {st.scale, double(st.colour)};
  return {static_cast<double>(plat::eng().count<flask>()), 0};
}

void create_level() {
  plat::Engine& e = plat::eng();
  G14Globals& g = g14_globals();
  e.destroy_all<flask>();
  e.destroy_all<oBlock>();

  plat::Json rec = record_of_level(g.cur_level);
  if (!rec.is_object()) rec = empty_record();

  earth* ground = e.create_layer<earth>(1900, 450, "Earth");
  if (rec.contains("earth") && rec["earth"].is_object()) {
    const plat::Json& p = rec["earth"];
    if (p.contains("x") && p.contains("y") && usable(p["x"]) && usable(p["y"])) {
      ground->x = p["x"].get<double>();
      ground->y = p["y"].get<double>();
    }
  }

  std::vector<plat::InstId> pieces;
  if (rec.contains("blocks") && rec["blocks"].is_object()) {
    for (const auto& [key, list] : rec["blocks"].items()) {
      // The first two characters of a key are dropped before the shape lookup; keys of two
      // characters or fewer and unknown shapes are skipped without a message.
      const plat::ObjectType* type = key.size() > 2 ? g14_shape_type(key.substr(2)) : nullptr;
      if (!type || !list.is_array()) continue;
      for (std::size_t i = 0; i < list.size(); ++i) {
        const plat::Json& b = list[i];
        const bool ok = b.is_object() && b.contains("x") && b.contains("y") && b.contains("rotation") &&
                        usable(b["x"]) && usable(b["y"]) && usable(b["rotation"]);
        parentBlock* block = nullptr;
        if (ok) {
          // The cast holds only while g14_shape_type returns types derived from parentBlock.
          block = static_cast<parentBlock*>(
              e.create_type(*type, b["x"].get<double>(), b["y"].get<double>(), e.layer_depth("Instances")));
          // A block that gets no body or refuses its rotation is destroyed, then reported like one
          // with bad coordinates.
          if (!plat::has_body(*block) || !plat::set_body_rotation(*block, b["rotation"].get<double>())) {
            e.destroy(block);
            block = nullptr;
          }
        }
        if (!block) {
          ssd("Error creating block " + key + " number " + std::to_string(i));
          continue;
        }
        block->color = b.contains("color") && b["color"].is_number() ? b["color"].get<double>() : -1;
        pieces.push_back(block->id());
      }
    }
  }

  if (rec.contains("birds") && rec["birds"].is_array()) {
    const plat::Json& birds = rec["birds"];
    for (std::size_t i = 0; i < birds.size(); ++i) {
      const plat::Json& t = birds[i];
      if (!t.is_object() || !t.contains("x") || !t.contains("y") || !usable(t["x"]) || !usable(t["y"])) {
        sd("Error creating flask " + std::to_string(i));
        continue;
      }
      flask* f = e.create_layer<flask>(t["x"].get<double>(), t["y"].get<double>(), "Instances");
      // A target's colour is the name of an image, unlike a block's, which is a number. An unknown
      // name takes the same fallback as a missing one.
      const int image =
          t.contains("color") && t["color"].is_string() ? e.gfx().find_image(t["color"].get<std::string>()) : -1;
      if (image >= 0) {
        f->sprite_index = image;
      } else {
        f->sprite_index = e.gfx().find_image("spr_flask_0");
        f->image_blend = kG14NoColour;
        sd("Error creating flask " + std::to_string(i) + " - color is not assigned");
      }
      f->image_xscale = f->image_yscale = flask::kScale;
      plat::FixtureDef d;
      d.group = 1;
      d.density = 0.2;
      d.restitution = 0.2;
      d.friction = 0.2;
      plat::add_image_box_fixture(*f, d);
      plat::set_body_damping(*f, 0.3, 0.3);
      pieces.push_back(f->id());
    }
  }

  const plat::Json* balls = rec.contains("balls") && rec["balls"].is_array() ? &rec["balls"] : nullptr;
  if (!balls || balls->size() < 3) {
    g.balls.assign(std::begin(kBallsDefault), std::end(kBallsDefault));
    sd("Error generating balls. Default values are taken");
  } else {
    // The drum has three sockets.
    g.balls.clear();
    // Extra balls are ignored and a non-number becomes -1: 4, "x", 2, 7 gives 4, -1, 2.
    for (std::size_t i = 0; i < 3; ++i) g.balls.push_back((*balls)[i].is_number() ? (*balls)[i].get<double>() : -1);
  }
  g.BALL_COLOR = g.balls.front();

  const ViewGlobals& v = view_globals();
  const double d = ground->y + 70 - (v.view_y + v.view_height - v.banner_h);
  if (d > 0) {
    ground->y -= d;
    for (plat::InstId id : pieces)
      if (plat::Instance* p = e.find(id)) move_up(*p, d);
  }

  // The floors take their coordinates from the earth, so they must be built after the lift.
  g14_build_floors(*ground);
}

void g14_build_floors(const earth& ground) {
  plat::Engine& e = plat::eng();
  const double ex = ground.x, ey = ground.y;
  // Each row is x, y, x scale, y scale. With the earth at (1900, 400) the first row is 489, 438,
  // 1411, 16 and the fourth has a y scale of 148, so its 290 + 148 meets the first at 438. The
  // scales stay positive only while the earth's x is between 489 and 2880 and its y is above 252.
  const double floors[5][4] = {{489, ey + 38, ex - 489, 16},
                               {ex, ey + 16, 16, 38},
                               {ex, ey, 2880 - ex, 16},
                               {489, 290, 16, ey + 38 - 290},
                               {0, 290, 489, 16}};
  for (const auto& r : floors) {
    g14_floor* f = e.create_layer<g14_floor>(r[0], r[1], "Earth");
    f->image_xscale = r[2];
    f->image_yscale = r[3];
  }
}

void g14_next_level() {
  G14Globals& g = g14_globals();
  ShellGlobals& s = shell_globals();
  plat::IniFile save(plat::data_path("save.ini"));
  if (g.g14_mode == 0 && g.cur_level < kG14Levels - 1) {
    // The old stage's colour must be read before cur_level changes. Going from level 4 to 5
    // changes it from 0 to 8 and resets the progress; going from 5 to 6 adds one.
    const double stage = get_g14_flask_data(g.cur_level)[1];
    g.cur_level += 1;
    s.g14_cur_progress += 1;
    save.write_number(kSection, "cur_level", g.cur_level);
    if (get_g14_flask_data(g.cur_level)[1] != stage) s.g14_cur_progress = 0;
    save.write_number(kSection, "color_progress", s.g14_cur_progress);
  } else if (g.g14_mode == 0) {
    // The last level in order has been won. The saved mode makes the next g14_read_save take its
    // level from random_list instead of cur_level.
    g.g14_mode = 1;
    save.write_number(kSection, "mode", 1);
    g.g14_random_levels = shuffled_levels();
    g.cur_level = g.g14_random_levels.front();
    save.write_text(kSection, "random_list", list_text(g.g14_random_levels));
  } else {
    // The front is the level just won. When the round runs out a new one is drawn, which may start
    // with that same level.
    if (!g.g14_random_levels.empty()) g.g14_random_levels.erase(g.g14_random_levels.begin());
    if (g.g14_random_levels.empty()) g.g14_random_levels = shuffled_levels();
    g.cur_level = g.g14_random_levels.front();
    save.write_text(kSection, "random_list", list_text(g.g14_random_levels));
  }
}
