#pragma once
// The pieces of a birds-attack level. The level builder (level_builder.h) makes
// them.
//
// parentBlock: a wooden block of the towers; `color` -1 at creation, tinted in
// the
//   frame after (timer 0), once the builder has set it. Drawn as frame 0 tinted
//   and frame 1 (grain and edges) untinted over it. Its eleven shapes add only
//   their image and physics outline.
// earth: the plateau, its image's origin at its top-left corner.
// g14_floor: a static box over its rectangle (its position is the top-left
// corner, its
//   scale the size), made in the frame after creation (timer 0); drawn only in
//   the editor room.
// flask: a target, a potion flask in the colour of its stage.
// g14_bg: the sky; the controller gives it its image. The controller (its creation
//   builds the level) is in g14_controller.h, the cannon in gun.h, the ball in ball.h.
#include <string>
#include <vector>

#include "action_games/birds_attack/ball.h"
#include "action_games/birds_attack/g14_controller.h"
#include "action_games/birds_attack/gun.h"
#include "platform/physics/physics.h"
#include "platform/runtime/instance.h"

class parentBlock : public plat::Instance {
  OBJECT(parentBlock, plat::Instance)

 public:
  static constexpr int lockTime = 15;   // frames between two impact sounds
  static constexpr double limit = 0.3;  // px moved in a frame that counts as an impact

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_collision(plat::Instance& other) override;
  void on_destroy() override;
  void on_draw() override;

  double color = -1;  // palette index; drawn #00FF00 outside 0 to 8
  int lock = 0;       // frames left before the next impact sound

  // The shape's outline in room px about its origin: one or more convex
  // polygons.
  virtual const std::vector<std::vector<plat::PhysPoint>>& outline() const;
  virtual const char* image_name() const { return "sprBlock"; }
  // Gives the block its image and its body.
  bool make_body();
  // The rightmost x of its outline as it stands turned.
  double right_edge() const;
};

#define G14_SHAPE(NAME)                                                        \
  class NAME : public parentBlock {                                            \
    OBJECT(NAME, parentBlock)                                                  \
                                                                               \
   public:                                                                     \
    const std::vector<std::vector<plat::PhysPoint>>& outline() const override; \
    const char* image_name() const override;                                   \
  };

G14_SHAPE(oBlock)
G14_SHAPE(oHBlock)
G14_SHAPE(oDoubleHBlock)
G14_SHAPE(oPlatform)
G14_SHAPE(oRectangle)
G14_SHAPE(oTBlock)
G14_SHAPE(oRectTriangle)
G14_SHAPE(oHalfPyramid)
G14_SHAPE(oTrapezoid)
G14_SHAPE(oParallelogram)
G14_SHAPE(oLBlock)
#undef G14_SHAPE

// The eleven shapes by name ("oBlock" ...), in the editor's order; nullptr for
// any other.
const plat::ObjectType* g14_shape_type(const std::string& name);
const std::vector<const plat::ObjectType*>& g14_shape_types();

class earth : public plat::Instance {
  OBJECT(earth, plat::Instance)

 public:
  void on_create() override;
};

class g14_floor : public plat::Instance {
  OBJECT(g14_floor, plat::Instance)

 public:
  void on_create() override;
  void on_timer(int n) override;
};

class flask : public plat::Instance {
  OBJECT(flask, plat::Instance)

 public:
  static constexpr double kScale = 0.8;

  void on_step() override;
  void on_collision(plat::Instance& other) override;
  void on_destroy() override;
};

class g14_bg : public plat::Instance {
  OBJECT(g14_bg, plat::Instance)

 public:
  // The sky, then the cliff the cannon stands on (its top at the launch floor's).
  void on_draw() override;
};

// The trajectory predictor's sensor: no image, one static circle of radius 10.
class b2dTraj_collTester : public plat::Instance {
  OBJECT(b2dTraj_collTester, plat::Instance)

 public:
  void on_create() override;
  void on_draw() override {}
};
