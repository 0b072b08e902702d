#pragma once
// Draws inside a scope clipped to a rectangle with a soft edge (the named shader
// "shd_rectCutOutSmooth"): by default the stage square of the short, edge 1. The shader
// is reset when the scope ends. Every clipped draw of the shorts goes through this.
//
//   { StageClip clip; draw_self(); }
class StageClip {
 public:
  // The stage: (`g_x`, `g_y`) ± 320 × `g_scale`.
  explicit StageClip(double border = 1);
  StageClip(double left, double top, double right, double bottom, double border);
  ~StageClip();
  StageClip(const StageClip&) = delete;
  StageClip& operator=(const StageClip&) = delete;

  // False when the shader could not be set (the draw is then not clipped).
  bool active() const { return active_; }

 private:
  void set(double left, double top, double right, double bottom, double border);
  bool active_ = false;
};
