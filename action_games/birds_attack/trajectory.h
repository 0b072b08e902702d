#pragma once
// The trajectory predictor: the row of dots the cannon draws while the child
// aims. One prediction at a time; its state lives for the run. Positions in
// room px, y down.
#include "platform/physics/physics.h"
#include "platform/runtime/instance.h"

struct B2dTrajectory {
  plat::PhysPoint b2dTraj_pos, b2dTraj_vel;
  plat::PhysPoint b2dTraj_grav{0, 30};
  double b2dTraj_stepLen = 1;
  double b2dTraj_dt = 1.0 / 60;
  double b2dTraj_velMax = 386;
  double b2dTraj_coll_rc_stepLen = 5;
  double b2dTraj_coll_rc_prevDiff = 0;
  bool b2dTraj_colled = false;
  plat::PhysPoint b2dTraj_collPos;
  plat::InstId b2dTraj_collTester_insid = plat::kNoInstance;
  double b2dTraj_mass = 1;  // one ball's physics mass, measured by the cannon
};

B2dTrajectory& b2d_traj();
// Sets the constants with step length s and clears the prediction; forgets the
// sensor.
void b2d_traj_init(double s);
// Starts a prediction from `start` for the impulse a release would give the
// ball.
void b2d_traj_prepare(plat::PhysPoint start, plat::PhysPoint impulse);
// Advances the prediction to step i (asked in increasing order) and returns the
// point.
plat::PhysPoint b2d_traj_get_point(int i);
