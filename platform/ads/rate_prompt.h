#pragma once
// The rate-the-app prompt, desktop form: a stand-in dialog in the middle of the
// display that asks for a rating. While it is up every touch (and the back key) is
// swallowed; a tap closes it. Nothing is sent anywhere. Its words are in the device
// language (English for a language the game does not speak).
//
// Reached as eng().global<plat::RatePrompt>(); frame-thread calls only.
#include <string>
#include <utility>
#include <vector>

namespace plat {

class Graphics;

class RatePrompt {
 public:
  static constexpr int kWidth = 480, kHeight = 200;  // display pixels

  RatePrompt() = default;
  RatePrompt(const RatePrompt&) = delete;
  RatePrompt& operator=(const RatePrompt&) = delete;

  // Shows the prompt; does nothing while it is up.
  void open();
  bool is_open() const { return open_; }
  int times_opened() const { return opened_; }
  // The title and the closing hint in a language.
  static std::pair<std::string, std::string> texts(const std::string& lang);

 private:
  struct Line {
    std::string text;
    int image = -1;  // the shaped text, or -1: drawn with the plain font
  };
  static Line make_line(const std::string& text, const std::string& name, const std::string& lang);
  void frame_start();
  void draw();

  std::vector<Line> lines_;  // made at the first opening
  bool hooked_ = false;
  bool open_ = false;
  bool swallow_until_lift_ = false;
  int opened_ = 0;
};

}  // namespace plat
