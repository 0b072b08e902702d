#pragma once
// The old main menu's builder: the corner button, the grid of game buttons (with the
// shorts launcher in "en" and "ru") and, once per install, the first-run overlay.
//
// Custom event 0 builds the grid and decides the overlay.
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

class controller_old_menu : public plat::Instance {
  OBJECT(controller_old_menu, plat::Instance)

 public:
  static constexpr double kMarginX = 110, kMarginY = 50;
  static constexpr double kLauncherUp = 10;
  static constexpr double kLauncherDepth = -8;
  static constexpr double kOverlayDepth = -5000;
  static constexpr double kCornerButton = 70;  // from the view's top-left corner
  static constexpr double kCornerDepth = -2001;

  void on_create() override;
  void on_user_event(int n) override;

  // The grid's rows of button numbers in the language; 15 is the shorts launcher.
  static std::vector<std::vector<int>> rows(const std::string& language);

 private:
  void build_grid();
  void first_run_overlay();
};
