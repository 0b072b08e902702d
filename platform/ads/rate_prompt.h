#pragma once
// The rate-the-app prompt, desktop form: a stand-in dialog in the middle of the
// display that asks for a rating. While it is up every touch (and the back key) is
// swallowed; a tap closes it. Nothing is sent anywhere.
//
// Reached as eng().global<plat::RatePrompt>(); frame-thread calls only.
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

 private:
  void frame_start();
  void draw();

  bool hooked_ = false;
  bool open_ = false;
  bool swallow_until_lift_ = false;
  int opened_ = 0;
};

}  // namespace plat
