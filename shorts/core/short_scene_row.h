#pragma once
// What the twenty scenes of the shorts differ in, one row per scene: the analytics name
// and weights, how the introduction ends, when a finished scene praises, the voices,
// the colours, the backdrop and its loop, the hint hand's pose and the progress bar.
#include <string>
#include <vector>

// A voice key: `head`, then the target's name or scene 19's pair number when `fill`
// says so, then `tail`. An empty head: no voice.
struct ShortVoice {
  enum class Fill { None, Colour, Pair };
  std::string head;
  Fill fill = Fill::None;
  std::string tail;

  bool empty() const { return head.empty(); }
  std::string with(const std::string& colour_name, int pair = 1) const;
};

// When the finished scene praises with "shorts_inspiration_1".."4" (else "_5").
enum class ShortPraise {
  None,       // no praise voice at all
  Always,     // every finish
  Positive,   // `f_koef` > 0
  Full,       // `f_koef` = `koef`
  AllStages,  // every one of the nine stages right (`correct_answ_cnt` = 9)
};

struct ShortSceneRow {
  int scene = 0;
  std::string name;  // analytics name
  double koef = 1, f_koef = 1;
  bool task_voice_variant = true;  // true: the task voice follows the introduction
  int first_hint = 0;              // frames from the end of the introduction
  ShortPraise praise = ShortPraise::Always;
  ShortVoice intro, task, hint;
  bool hint_drag = false;  // the hint is a drag cue, else a tap cue

  // The arguments of create_colors_list; no list without `has_colors_list`.
  bool has_colors_list = true;
  int distractors = 0, copies = 0;
  std::vector<int> forbidden_colors;
  bool second_colour = false;         // scene 19: `short_second_color` is kept out of the list and learns too
  bool second_target_early = false;   // scene 0: one more target among the first three

  std::string background;  // the image's path; "" none
  std::string ambient;     // the loop's sound; "" none

  // The hint hand's pose, in units of the stage scale and degrees.
  double hand_xscale = 1, hand_yscale = 1, hand_angle = 0;

  int bar_goal = 0;        // the progress bar's goal; 0 no bar
  double bar_dx = 50;      // the bar's centre right of the stage centre, stage units
  bool bar_scaled = false; // the bar drawn at the stage scale

  int asset = 0;  // names the art folder "shorts/short_<asset>/" and the voices "shorts_g<asset>_"

  std::string background_key() const { return "spr_short_" + std::to_string(asset) + "_bg"; }
};

// The row of scene 0 to 19; a scene outside gives scene 0's.
const ShortSceneRow& short_scene_row(int scene);
