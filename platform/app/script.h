#pragma once
// Scripted input: JSON lines, each an input for one frame.
//   {"frame":N,"touch":"press"|"move"|"release","finger":F,"x":X,"y":Y}   display pixels
//   {"frame":N,"key":"back"}
//   {"frame":N,"async":{"kind":K,"map":{...}}}   kind defaults to "system"; map may be absent
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

namespace plat {

class Engine;

struct ScriptEvent {
  enum class Kind { Press, Move, Release, Back, Async };
  std::uint64_t frame = 0;
  Kind kind = Kind::Press;
  int finger = 0;
  double x = 0, y = 0;
  AsyncEvent async;
};

// Parses the whole script; false with a message naming the line.
bool parse_script(const std::string& text, std::vector<ScriptEvent>& out, std::string& error);

// Turns a JSON object's members into an answer map: texts and numbers as they are,
// true and false as 1 and 0, anything else as its JSON text. False when not an object.
bool json_to_map(const std::string& json_text, ValueMap& out);

// Feeds the events of one frame into the engine before that frame runs.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEvent> events);
  void before_frame(Engine& engine, std::uint64_t frame);
  void after_frame(Engine& engine);

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  bool back_down_ = false;
};

// Applies one input event now (the harness and the script share it).
void apply_event(Engine& engine, const ScriptEvent& ev);

}  // namespace plat
