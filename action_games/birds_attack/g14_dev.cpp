/*
 * Lets a developer pick a level, edit its pieces in place and write the result back. The room
 * opens with its instances suspended under a lobby, which either starts the chosen level or
 * creates the editor and wakes the rest. The editor builds the level with physics paused, then
 * turns presses, keys and the wheel into changes on the live blocks, targets and ground. Saving
 * gathers those instances into one JSON record and puts it in a level file or in a line of C++
 * source. G14Globals::cur_level links the lobby, the builder and the save.
 */
#include "action_games/birds_attack/g14_dev.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "action_games/birds_attack/level_builder.h"
#include "platform/device/device.h"
#include "platform/files/files.h"
#include "platform/gfx/collision.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"
#include "shell/boot/boot_hooks.h"
#include "shell/boot/room_goto_f.h"
#include "shell/debug.h"
#include "shell/game_over/button_back.h"
#include "shell/globals.h"
#include "shell/utilities/utilities.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kButton = 50;  // palette buttons and swatches
// The loop in on_draw_gui repeats the count 18, so a row added here needs that bound raised too.
constexpr const char* kHelp[18] = {
    "F1 - показать/убрать это окно",
    "Нажмите ЛКМ на блок, чтобы выделить его",
    "Нажмите ПКМ на блок, чтобы удалить его (можно удалять несколько блоков с зажатой ПКМ)",
    "Колесо мыши вверх - крутить блок против часовой стрелки",
    "Колесо мыши вниз - крутить блок по часовой стрелке",
    "Alt+ЛКМ - выделение блоков",
    "Alt+Колесо мыши вверх - увеличить масштаб",
    "Alt+Колесо мыши вниз - уменьшить масштаб",
    "Shift+Delete - удалить все блоки и противников",
    "Стрелка влево - двигать камеру влево",
    "Стрелка вправо - двигать камеру вправо",
    "Пробел - запустить/остановить физику",
    "D - сбросить выделение",
    "F - сохранить текущий уровень",
    "S  - сбросить угол поворота блоков",
    "Numpad+ - добавить шар выбраного цвета",
    "Numpad- - удалить последний шар (справа)",
    "W - выйти в меню выбора уровней (не сохраняя текущий уровень)",
};

// Collects the instances first and suspends them afterwards, so the engine's list does not change
// while it is being walked. With nullptr nothing is spared.
void suspend_all_but(plat::Instance* keep) {
  plat::Engine& e = plat::eng();
  std::vector<plat::Instance*> all;
  e.with<plat::Instance>([&](plat::Instance& i) {
    if (&i != keep) all.push_back(&i);
  });
  for (plat::Instance* i : all) e.deactivate(i);
}

// Wakes everything suspended. The back button slept through this room's start, so it is
// placed for this room again (it has no place here) instead of where the last room left it.
void wake_all() {
  plat::Engine& e = plat::eng();
  e.activate_all();
  if (button_back* b = e.first<button_back>()) b->on_room_start();
}

double room_bottom() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->height : 575;
}

// The pointer (finger 0, the mouse) in room units and on the screen layer.
double mouse_x() { return plat::eng().finger_room_x(0); }
double mouse_y() { return plat::eng().finger_room_y(0); }
double gui_x() {
  plat::Engine& e = plat::eng();
  // Scales display pixels to the screen layer: on a display 1920 wide with a layer of 960, a
  // finger at 400 gives 200. A display without a size gives 0 instead of a division by zero.
  return e.display_w() > 0 ? e.input().fingers[0].x * e.gui_w() / e.display_w() : 0;
}
double gui_y() {
  plat::Engine& e = plat::eng();
  return e.display_h() > 0 ? e.input().fingers[0].y * e.gui_h() / e.display_h() : 0;
}

// Maps a palette index to a type: the shapes come first, then the target. Any other index,
// negative ones included, falls through to the ground.
const plat::ObjectType* piece_type(int n) {
  const auto& shapes = g14_shape_types();
  if (n >= 0 && n < static_cast<int>(shapes.size())) return shapes[static_cast<std::size_t>(n)];
  if (n == g14_dev_controller::kTarget) return &flask::static_type();
  return &earth::static_type();
}

int piece_image(int n, int colour) {
  plat::Graphics& g = plat::eng().gfx();
  const auto& shapes = g14_shape_types();
  if (n >= 0 && n < static_cast<int>(shapes.size())) {
    static const char* const kImages[11] = {"sprBlock",        "sprHBlock",      "sprDoubleHBlock", "sprPlatform",
                                            "sprRectangle",    "sprTBlock",      "sprRectTriangle", "sprHalfPyramid",
                                            "sprTrapezoid",    "sprParallelogram", "sprLBlock"};
    // The names follow the order of g14_shape_types(), and a new shape needs its name at the same
    // index. The array holds 11, so a longer list of shapes would read past its end.
    return g.find_image(kImages[n]);
  }
  if (n == g14_dev_controller::kTarget) return g.find_image("spr_flask_" + std::to_string(colour));
  return g.find_image("spr_earth");
}

// A piece with a body is moved through physics, so that body and picture stay together; writing x
// and y alone would leave the body where it was.
void move_piece(plat::Instance& i, double x, double y) {
  if (plat::has_body(i))
    plat::set_body_position(i, x, y);
  else
    i.x = x, i.y = y;
}

// The block or target under a point, exact shapes; nullptr for none.
plat::Instance* piece_at(double x, double y) {
  // Blocks win over targets where both lie under the point. The ground is not looked for, so it
  // cannot be picked up or dragged.
  if (plat::Instance* b = plat::collision_point(parentBlock::static_type(), x, y, true)) return b;
  return plat::collision_point(flask::static_type(), x, y, true);
}

}  // namespace

// ---------------------------------------------------------------- the room

void g14_dev_room_creation() {
  plat::Engine& e = plat::eng();
  setup_view();
  G14Globals& g = g14_globals();
  g.g14_width = 2880;
  g.BALL_COLOR = 0;
  g.cur_level = 0;
  g14_set_palette();
  if (plat::PhysicsWorld* w = plat::physics()) w->set_steps(2);
  // Must come before the lobby is created: nothing is spared here, and the lobby would be put to
  // sleep with the rest.
  suspend_all_but(nullptr);
  e.create_layer<g14_lobby>(0, 0, "Controller");
}

// ---------------------------------------------------------------- the lobby

void g14_lobby::on_create() {
  mtObj::on_create();
  mt_global = true;
  // Ten columns share the width that is left after 100 px for the buttons at the right: a view of
  // 1100 gives cells of 100.
  cell = (view_globals().view_width - 100) / 10;
}

void g14_lobby::on_step() {
  plat::Engine& e = plat::eng();
  plat::InputState& in = e.input();
  if (in.keys_pressed.count(plat::kKeyBack)) {
    // Cleared before the other instances wake, so that they do not act on the same key press.
    in.clear_key(plat::kKeyBack);
    e.activate_all();
    room_goto_f(hook_main_menu_room());
    return;
  }
  if (!in.fingers[0].pressed) return;
  const plat::View& v = e.view();
  const double px = mouse_x(), py = mouse_y();
  for (int i = 0; i < kG14Levels; ++i) {
    // Ten levels to a row, counted from the view's corner: level 23 is in column 3 of row 2.
    // on_draw repeats this arithmetic, and the two must agree for a press to hit the cell that is
    // seen.
    const double x1 = v.x + (i % 10) * cell, y1 = v.y + (i / 10) * cell;
    if (px >= x1 && px <= x1 + cell && py >= y1 && py <= y1 + cell) {
      g14_globals().cur_level = i;
      break;
    }
  }
  const double right = v.x + v.w, bottom = v.y + v.h;
  if (px < right - 100 || px > right) return;
  // The buttons fill the last 100 px of the view's lower right corner, Dev above Play, 50 px each.
  // Their shared edge counts as Dev.
  if (py >= bottom - 100 && py <= bottom - 50) {
    e.create_layer<g14_dev_controller>(0, 0, "Controller");
    wake_all();
    e.destroy(this);
  } else if (py > bottom - 50 && py <= bottom) {
    e.activate_all();
    // Set before the room changes, so that the level starts with developer mode already on.
    shell_globals().g14_devmode = true;
    e.room_goto("room_g14");
  }
}

void g14_lobby::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  const plat::View& v = e.view();
  g.fill_rect(v.x, v.y, v.x + v.w, v.y + v.h, plat::kBlack, 1);
  g.set_font("font1");
  g.set_halign(plat::HAlign::Centre);
  g.set_valign(plat::VAlign::Middle);
  for (int i = 0; i < kG14Levels; ++i) {
    const double x1 = v.x + (i % 10) * cell, y1 = v.y + (i / 10) * cell;
    // The chosen level is marked by its fill alone; the same cur_level is what Dev and Play open.
    g.fill_rect(x1, y1, x1 + cell, y1 + cell, i == g14_globals().cur_level ? 0x008000 : 0x808080, 1);
    g.set_colour(plat::kBlack);
    g.set_alpha(1);
    g.draw_rect(x1, y1, x1 + cell, y1 + cell, true);
    g.draw_text(x1 + cell / 2, y1 + cell / 2, std::to_string(i));
  }
  const double right = v.x + v.w, bottom = v.y + v.h;
  const struct {
    const char* text;
    double top;
  } buttons[] = {{"Dev", bottom - 100}, {"Play", bottom - 50}};
  for (const auto& b : buttons) {
    g.fill_rect(right - 100, b.top, right, b.top + 50, plat::kWhite, 1);
    g.set_colour(plat::kBlack);
    g.draw_rect(right - 100, b.top, right, b.top + 50, true);
    g.draw_text(right - 50, b.top + 25, b.text);
  }
  // The colour and alignment belong to the shared graphics state, so they are put back for
  // whatever is drawn next.
  g.set_colour(plat::kWhite);
  g.set_halign(plat::HAlign::Left);
  g.set_valign(plat::VAlign::Top);
}

// ---------------------------------------------------------------- the editor

g14_dev_controller::~g14_dev_controller() { release(); }

// Prepares the room much as g14_controller does for play, with the same background and wider view,
// but with the world paused and the cannon deaf to touches.
void g14_dev_controller::on_create() {
  plat::Engine& e = plat::eng();
  mtObj::on_create();
  mt_global = true;
  // The background and the cannon have slept since the room was made and must be awake before the
  // steps below change them.
  wake_all();
  bg_ = load_sprite("spr_g14_bg", "sd/birds_attack/sprites/bg.png", 0, 2);
  e.with<g14_bg>([&](g14_bg& b) { b.sprite_index = bg_; });
  e.with<gun>([](gun& g) { g.mt_enable = false; });
  // Paused before the level is built, so the pieces stay exactly where they are put instead of
  // falling.
  if (plat::PhysicsWorld* w = plat::physics()) w->pause();
  pause = true;
  zoom_level = 1;
  plat::View& v = e.view();
  // The same factor as g14_controller::kZoom, so a level is edited at the scale it is played at.
  // The widened size is kept as the base that zoom_level multiplies.
  v.w *= 1.3;
  v.h *= 1.3;
  v.y = room_bottom() - v.h;
  default_zoom_width = v.w;
  default_zoom_height = v.h;
  selected_block = 0;
  selected_block_rotation = 0;
  selected_color = 0;
  create_level();
  // The editor works on its own copy: the numpad keys change this list, record() saves it, and the
  // globals keep theirs.
  balls = g14_globals().balls;
  // The paused world syncs nothing: the blocks show their built rotation themselves.
  e.with<parentBlock>([](parentBlock& b) { b.image_angle = -plat::body_rotation(b); });
}

bool g14_dev_controller::shift() const {
  const auto& k = plat::eng().input().keys_held;
  return k.count(plat::kKeyLeftShift) || k.count(plat::kKeyRightShift);
}

bool g14_dev_controller::alt() const {
  const auto& k = plat::eng().input().keys_held;
  return k.count(plat::kKeyLeftAlt) || k.count(plat::kKeyRightAlt);
}

// Settles the view first, because the pointer's room position depends on it, and then applies
// deletion, group move, selection frame, single move and wheel in that order.
void g14_dev_controller::on_step() {
  plat::Engine& e = plat::eng();
  plat::View& v = e.view();
  plat::InputState& in = e.input();
  // Zooming keeps the horizontal centre and the room's bottom edge in place. A width of 1000
  // heading for 1500 grows by a fifth of the gap to 1100, and x moves 50 to the left.
  const double centre = v.x + v.w / 2;
  v.w += (zoom_level * default_zoom_width - v.w) * 0.2;
  v.h += (zoom_level * default_zoom_height - v.h) * 0.2;
  v.x = centre - v.w / 2;
  v.y = room_bottom() - v.h;
  if (in.keys_held.count(plat::kKeyLeft)) v.x -= 20;
  if (in.keys_held.count(plat::kKeyRight)) v.x += 20;

  const double mx = mouse_x(), my = mouse_y();
  delete_blocks = in.right_held;
  // Runs on each frame the right button is held, so sweeping the pointer clears whatever it
  // crosses, the ground piece included.
  if (delete_blocks) {
    for (const plat::ObjectType* t : {&parentBlock::static_type(), &flask::static_type(), &earth::static_type()})
      for (plat::Instance* i : plat::collision_point_list(*t, mx, my, true)) e.destroy(i);
  }
  // Positions are worked out from where the drag began, not from the last frame, so the group
  // keeps its shape. A piece that began at 300, grabbed at 310, stands at 340 when the pointer is
  // at 350. Pieces deleted meanwhile are no longer found and are passed over.
  if (move_selected_blocks) {
    for (std::size_t k = 0; k < selected_list.size() && k < selected_blocks_initial_coords.size(); ++k)
      if (plat::Instance* i = e.find(selected_list[k]))
        move_piece(*i, selected_blocks_initial_coords[k].first + mx - selected_blocks_mouse_initial[0],
                   selected_blocks_initial_coords[k].second + my - selected_blocks_mouse_initial[1]);
  }
  if (selection) {
    selection_rect[2] = mx;
    selection_rect[3] = my;
    // The corners are sorted because the frame may be drawn in any direction from its starting
    // point.
    const double x1 = std::min(selection_rect[0], mx), x2 = std::max(selection_rect[0], mx);
    const double y1 = std::min(selection_rect[1], my), y2 = std::max(selection_rect[1], my);
    // Built anew each frame while the frame is open, so a piece the frame no longer touches drops
    // out again.
    selected_list.clear();
    for (const plat::ObjectType* t : {&parentBlock::static_type(), &flask::static_type()})
      e.with_type(*t, [&](plat::Instance& i) {
        if (plat::hit_rect(i, x1, y1, x2, y2, true)) selected_list.push_back(i.id());
      });
  }
  // A single piece jumps to the pointer with its own origin; unlike the group move, no grab offset
  // is kept.
  if (plat::Instance* i = e.find(move_inst)) move_piece(*i, mx, my);

  if (in.wheel != 0) {
    const double step = in.wheel > 0 ? 5 : -5;
    if (shift()) {
      selected_block_rotation += step;
    } else if (alt()) {
      // One wheel step changes the zoom by 0.1. Wheel up lowers the factor, so the view narrows
      // and things look larger; the floor of 0.1 keeps the view from shrinking to nothing or
      // turning negative.
      zoom_level = std::max(0.1, zoom_level - step / 50);
    } else if (plat::Instance* s = e.find(sel)) {
      s->image_angle += step;
      // Body rotation runs opposite to image_angle, so adding 5 to the picture takes 5 from the
      // body. While paused, the world does not copy one to the other, so both are set here.
      if (plat::has_body(*s)) plat::set_body_rotation(*s, plat::body_rotation(*s) - step);
    }
  }
}

void g14_dev_controller::on_key_press(int key) {
  plat::Engine& e = plat::eng();
  if (key == plat::kKeyBack) {
    // Restarting runs the room's creation again, which leads back to the lobby; edits that were
    // not saved are lost.
    e.room_restart();
  } else if (key == plat::kKeyF1) {
    help = !help;
    // The editor spares itself, as it still has to draw the help and hear the key that closes it.
    if (help)
      suspend_all_but(this);
    else
      wake_all();
  } else if (help) {
    // Back and F1 are tested above this line, so they keep working while the help is open and the
    // other keys do nothing.
    return;
  } else if (key == ' ') {
    pause = !pause;
    if (plat::PhysicsWorld* w = plat::physics()) pause ? w->pause() : w->resume();
  } else if (key == 'f') {
    save();
  } else if (key == 's') {
    // Resets two things: the angle for the next piece placed and, when one is selected, the angle
    // of that piece and its body.
    selected_block_rotation = 0;
    if (plat::Instance* s = e.find(sel)) {
      s->image_angle = 0;
      if (plat::has_body(*s)) plat::set_body_rotation(*s, 0);
    }
  } else if (key == 'd') {
    sel = plat::kNoInstance;
    selected_list.clear();
  } else if (key == plat::kKeyDelete && shift()) {
    // Blocks and targets go, but the ground stays; it can be replaced by placing another.
    e.destroy_all<parentBlock>();
    e.destroy_all<flask>();
  } else if (key == plat::kKeyPadPlus) {
    // At most three balls to a level; further presses change nothing.
    if (balls.size() < 3) balls.push_back(selected_color);
  } else if (key == plat::kKeyPadMinus) {
    if (!balls.empty()) balls.pop_back();
  }
}

void g14_dev_controller::on_global_press() {
  // Only the first pointer edits. Palette and swatches are tested before the room and return at
  // once, so a press on them does not also grab or place a piece behind them.
  if (help || mt_devId_p != 0) return;
  plat::Engine& e = plat::eng();
  const double gx = gui_x(), gy = gui_y(), gw = e.gui_w(), gh = e.gui_h();
  // Buttons count from the right edge: on a layer 1000 wide, piece 0 covers 950 to 1000 and piece
  // 1 covers 900 to 950. Counting down gives the shared edge at 950 to piece 1.
  for (int i = kPieces - 1; i >= 0; --i) {
    if (gy >= 0 && gy <= kButton && gx >= gw - kButton * (i + 1) && gx <= gw - kButton * i) {
      selected_block = i;
      return;
    }
  }
  for (int i = 0; i < 9; ++i) {
    if (gy >= gh - kButton && gy <= gh && gx >= kButton * i && gx <= kButton * (i + 1)) {
      selected_color = i;
      return;
    }
  }
  const double mx = mt_mouse_x, my = mt_mouse_y;
  if (plat::Instance* hit = piece_at(mx, my)) {
    // With a group selected, a press on a member starts moving the group, while a press on any
    // other piece does nothing until the group is cleared with D or a new frame. Without a group
    // the piece is selected and dragged by itself.
    if (!selected_list.empty()) {
      if (std::find(selected_list.begin(), selected_list.end(), hit->id()) != selected_list.end()) {
        move_selected_blocks = true;
        selected_blocks_mouse_initial[0] = mx;
        selected_blocks_mouse_initial[1] = my;
        selected_blocks_initial_coords.clear();
        // Each id gets an entry, 0,0 if its piece is gone, because on_step pairs the two lists by
        // index.
        for (plat::InstId id : selected_list) {
          const plat::Instance* i = e.find(id);
          selected_blocks_initial_coords.emplace_back(i ? i->x : 0, i ? i->y : 0);
        }
      }
    } else {
      sel = move_inst = hit->id();
    }
  }
  // Reached even after a piece was hit, so Shift can stack a new piece on an old one and Alt can
  // begin a frame on top of one.
  if (shift()) place(mx, my);
  if (alt()) {
    selection = true;
    selection_rect[0] = selection_rect[2] = mx;
    selection_rect[1] = selection_rect[3] = my;
  }
}

// Puts the palette's current piece at the given point as a live instance, so record() finds it
// like the ones create_level built. Indices below kTarget are blocks, kTarget is a target and
// anything above it is the ground.
void g14_dev_controller::place(double px, double py) {
  plat::Engine& e = plat::eng();
  if (selected_block < kTarget) {
    // The cast holds only while kTarget equals the number of shapes; with a gap between them
    // piece_type would return the ground's type here.
    auto* b = static_cast<parentBlock*>(
        e.create_type(*piece_type(selected_block), px, py, e.layer_depth("Instances")));
    b->color = selected_color;
    b->image_blend = g14_blend(selected_color);
    b->image_angle = selected_block_rotation;
    // The negative sign matches on_step and record(), where the body turns opposite to the
    // picture.
    plat::set_body_rotation(*b, -selected_block_rotation);
  } else if (selected_block == kTarget) {
    flask* f = e.create_layer<flask>(px, py, "Instances");
    f->sprite_index = e.gfx().find_image("spr_flask_" + std::to_string(selected_color));
    // Image and scale are set before the fixture is added, because the box takes its size from the
    // image.
    f->image_xscale = f->image_yscale = flask::kScale;
    plat::FixtureDef d;
    d.group = 1;
    d.density = 0.2;
    d.restitution = 0.2;
    d.friction = 0.2;
    plat::add_image_box_fixture(*f, d);
    plat::set_body_damping(*f, 0.3, 0.3);
  } else {
    // A level has one ground, and record() has room for one. The old piece and its floors go
    // first, and then the floors are built for the new position.
    e.destroy_all<earth>();
    e.destroy_all<g14_floor>();
    earth* ground = e.create_layer<earth>(px, py, "Earth");
    g14_build_floors(*ground);
  }
}

// Ends whatever the press began. The selected group itself is kept, so it can be grabbed again.
void g14_dev_controller::on_global_release() {
  move_inst = plat::kNoInstance;
  selection = false;
  move_selected_blocks = false;
  selected_blocks_initial_coords.clear();
}

// Reads the level back from the live instances into the keys earth, blocks, birds and balls.
// Without a ground the earth key is absent, while the other three are written even when empty.
plat::Json g14_dev_controller::record() const {
  plat::Engine& e = plat::eng();
  plat::Json rec = plat::Json::object();
  e.with<earth>([&](earth& g) { rec["earth"] = {{"x", g.x}, {"y", g.y}}; });
  plat::Json blocks = plat::Json::object();
  e.with<parentBlock>([&](parentBlock& b) {
    // A block whose body is in the world is read from the body, which holds its position after
    // physics has run. Otherwise the picture is used with its angle negated, so a picture turned
    // by 45 is saved as -45 either way.
    const bool live = plat::body_in_world(b);
    blocks["b_" + b.type().name].push_back({{"x", live ? plat::body_x(b) : b.x},
                                             {"y", live ? plat::body_y(b) : b.y},
                                             {"color", b.color},
                                             {"rotation", live ? plat::body_rotation(b) : -b.image_angle}});
  });
  rec["blocks"] = blocks;
  plat::Json birds = plat::Json::array();
  e.with<flask>([&](flask& f) {
    birds.push_back({{"x", plat::has_body(f) ? plat::body_x(f) : f.x},
                     {"y", plat::has_body(f) ? plat::body_y(f) : f.y},
                     {"color", e.gfx().image_name(f.sprite_index)}});
  });
  rec["birds"] = birds;
  rec["balls"] = balls;
  return rec;
}

void g14_dev_controller::save() {
  const int level = g14_globals().cur_level;
  // The mode flag chooses between the JSON level file and the C++ table. Both paths answer with a
  // sentence for the message box, which is how a failed save becomes visible.
  const std::string said = shell_globals().g14_json_mode
                               ? g14_save_to_level_file(plat::data_path("wingtoss.json"), level, record())
                               : g14_save_to_source(g14_table_source(get_project_dir()), level, record());
  plat::message_box(said);
}

void g14_dev_controller::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  // Looked up by id on each draw, so a selected piece that has been deleted simply loses its
  // highlight.
  if (plat::Instance* s = e.find(sel))
    if (s->sprite_index >= 0)
      g.draw_image(s->sprite_index, 0, s->x, s->y, s->image_xscale * 1.2, s->image_yscale * 1.2, s->image_angle,
                   0x0000FF, 0.3);
  for (plat::InstId id : selected_list)
    if (plat::Instance* s = e.find(id))
      if (s->sprite_index >= 0)
        g.draw_image(s->sprite_index, 0, s->x, s->y, s->image_xscale * 1.2, s->image_yscale * 1.2, s->image_angle,
                     0xE8D929, 0.3);
  const double mx = mouse_x(), my = mouse_y();
  // While Shift is held, shows what a press would place, with the same scale, angle and colour
  // that place() applies.
  if (shift()) {
    const int img = piece_image(selected_block, selected_color);
    if (img >= 0) {
      if (selected_block == kPlateau) {
        g.draw_image(img, 0, mx, my);
      } else if (selected_block == kTarget) {
        g.draw_image(img, 0, mx, my, flask::kScale, flask::kScale);
      } else {
        // Blocks take two frames: frame 0 carries the tint of the chosen colour, and frame 1 goes
        // over it untinted.
        g.draw_image(img, 0, mx, my, 1, 1, selected_block_rotation, g14_blend(selected_color), 1);
        g.draw_image(img, 1, mx, my, 1, 1, selected_block_rotation, plat::kWhite, 1);
      }
    }
  }
  if (selection) {
    const double x1 = selection_rect[0], y1 = selection_rect[1], x2 = selection_rect[2], y2 = selection_rect[3];
    g.fill_rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), 0xB8D929, 0.5);
    g.set_colour(0xB8D929);
    g.set_alpha(0.95);
    g.draw_rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), true);
    // Alpha is shared drawing state, and leaving it at 0.95 would affect later shapes.
    g.set_alpha(1);
  }
  const int level = g14_globals().cur_level;
  // A vertical guide for how far right a level may reach. Up to level 20 it stands at the unzoomed
  // view width, then moves evenly to 2880 at level 49. With a width of 1300, level 30 gives 1300 +
  // 10 * 1580 / 29, about 1845.
  const double guide = level <= 20 ? default_zoom_width
                                   : default_zoom_width + (level - 20) * (2880 - default_zoom_width) / 29;
  g.set_colour(0x0000FF);
  g.draw_line(guide, 0, guide, room_bottom(), 2);
  g.set_colour(plat::kWhite);
}

// Draws the palette at the top right and the swatches at the bottom left with the same kButton
// geometry that on_global_press tests, so a change to one needs the same change in the other.
void g14_dev_controller::on_draw_gui() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  const double gw = e.gui_w(), gh = e.gui_h();
  for (int i = 0; i < kPieces; ++i) {
    const double x1 = gw - kButton * (i + 1);
    g.fill_rect(x1, 0, x1 + kButton, kButton, plat::kBlack, 1);
    g.set_colour(0x808080);
    g.draw_rect(x1, 0, x1 + kButton, kButton, true);
    // The ground has its own icon here instead of the image piece_image gives for it.
    const int img = i == kPlateau ? g.find_image("spr_g10_wpt") : piece_image(i, selected_color);
    if (img >= 0) g.draw_image(img, 0, x1 + kButton / 2, kButton / 2, 0.2, 0.2);
  }
  for (int i = 0; i < 9; ++i) g.fill_rect(kButton * i, gh - kButton, kButton * (i + 1), gh, g14_blend(i), 1);
  for (std::size_t i = 0; i < balls.size(); ++i) {
    g.set_colour(g14_blend(balls[i]));
    // The level's balls show in order at the top left, with centres at 10, 30 and 50.
    g.draw_circle(10 + 20 * static_cast<double>(i), 10, 10, false);
  }
  if (help) {
    g.fill_rect(0, 0, gw, gh, plat::kBlack, 0.5);
    g.set_colour(plat::kWhite);
    g.set_font("font1");
    g.set_halign(plat::HAlign::Left);
    g.set_valign(plat::VAlign::Top);
    for (int i = 0; i < 18; ++i) g.draw_text(20, 100 + 20 * i, kHelp[i]);
  }
  g.set_colour(plat::kWhite);
}

void g14_dev_controller::on_room_end() { release(); }

// Reached from both the room's end and the destructor. A second run finds empty lists and bg_ at
// -1, so it has nothing left to delete.
void g14_dev_controller::release() {
  selected_list.clear();
  selected_blocks_initial_coords.clear();
  balls.clear();
  if (!plat::has_engine()) return;
  plat::Graphics& g = plat::eng().gfx();
  if (bg_ >= 0 && bg_ != g.gear()) g.delete_image(bg_);
  bg_ = -1;
}

// ---------------------------------------------------------------- the way in

void g14_dev_button::on_create() {
  mtObj::on_create();
  sprite_index = plat::eng().gfx().find_image("spr_mask_scr");
  // Stretches the mask to the 100 by 50 rectangle that on_draw paints, so the touch area and the
  // picture coincide.
  image_xscale = 100;
  image_yscale = 50;
}

void g14_dev_button::on_touch_release_over() { plat::eng().room_goto("room_g14_dev"); }

void g14_dev_button::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  g.fill_rect(x, y, x + 100, y + 50, plat::kWhite, 1);
  g.set_colour(plat::kBlack);
  g.draw_rect(x, y, x + 100, y + 50, true);
  g.set_font("font1");
  g.set_halign(plat::HAlign::Centre);
  g.set_valign(plat::VAlign::Middle);
  g.draw_text(x + 50, y + 25, "g14 dev");
  g.set_halign(plat::HAlign::Left);
  g.set_valign(plat::VAlign::Top);
  g.set_colour(plat::kWhite);
}

// ---------------------------------------------------------------- saving

std::string g14_table_source(const std::string& project_dir) {
  // An empty folder gives an empty path, which g14_save_to_source answers with its own message
  // instead of trying to open a file.
  return project_dir.empty() ? "" : project_dir + "/action_games/birds_attack/wingtoss_levels.cpp";
}

// Reads the whole file, replaces one level's entry and writes everything back. A file that does
// not exist yet starts as an empty object.
std::string g14_save_to_level_file(const std::string& path, int level, const plat::Json& record) {
  plat::Json all = plat::Json::object();
  if (plat::file_exists(path)) {
    // Every other level lives in this file: one that cannot be read is left alone.
    const auto line = plat::text_read_first_line(path);
    // Only the first line is read, so the JSON has to stay on a single line; text spread over
    // several lines would fail to parse and stop the save.
    if (!line) return "Not saved: wingtoss.json cannot be read";
    std::string why;
    auto parsed = plat::json_parse(*line, &why);
    if (!parsed || !parsed->is_object())
      return "Not saved: wingtoss.json cannot be read: " + (parsed ? std::string("not a JSON object") : why);
    all = *parsed;
  }
  // Keys are level numbers as text: saving level 7 replaces the entry "7" or adds it.
  all[std::to_string(level)] = record;
  if (!plat::file_write(path, plat::json_write(all))) return "Not saved: wingtoss.json cannot be written";
  return "Saved!";
}

// Keeps each level on one line of the source table. An existing line is replaced whole, and a
// level without one gets a new line at the end of the function.
std::string g14_save_to_source(const std::string& source, int level, const plat::Json& record) {
  if (source.empty()) return "Not saved: no project folder (a developer run names it)";
  auto lines = plat::text_read_lines(source);
  if (!lines) return "Not saved: " + source + " cannot be read";
  const std::string name = "birds_attack_" + std::to_string(level);
  // JSON text never holds the raw string's closing ")\"".
  const std::string line = "  v[\"" + name + "\"] = std::string(R\"(" + plat::json_write(record) + ")\");";
  // The quotes are part of the search, so birds_attack_1 does not match the line of
  // birds_attack_12.
  const std::string key = "\"" + name + "\"";
  auto it = std::find_if(lines->begin(), lines->end(),
                         [&](const std::string& l) { return l.find(key) != std::string::npos; });
  if (it != lines->end()) {
    *it = line;
  } else {
    // Searches from the end for a line that is exactly a closing brace, so indented braces or ones
    // followed by a comment do not count.
    auto close = std::find(lines->rbegin(), lines->rend(), "}");
    if (close == lines->rend()) return "Not saved: " + source + " has no closing line";
    // base() points one past the line found, so one less is the brace itself: with the brace at
    // index 9, base() is 10 and the new line goes in at 9, pushing the brace to 10.
    lines->insert(close.base() - 1, line);
  }
  if (!plat::text_write_lines(source, *lines)) return "Not saved: " + source + " cannot be written";
  return "Saved!";
}
