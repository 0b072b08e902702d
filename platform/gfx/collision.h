#pragma once
// Collision masks and queries on instances, from the image metadata that every
// Graphics backend keeps, so logic tests hit-test without GL.
//
// An instance's mask is its mask image (mask_index) if set, else its image; the
// mask's rectangle (MaskBounds) in image pixels follows the origin, the x and y
// scale (negative mirrors) and the angle. A test is exact (per pixel of the
// current frame) when asked or when the image's mask is exact, and its pixels are
// known. No image and no mask, or a zero scale, is never hit. Edges count as inside.
// Coordinates are room units.
#include <optional>
#include <vector>

#include "platform/runtime/instance.h"

namespace plat {

class Graphics;

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The axis-aligned box around the instance's mask (bbox_left, top, right, bottom).
std::optional<Box> mask_box(const Instance& inst);

// Single instance tests; `exact` asks for the per-pixel shape.
bool hit_point(const Instance& inst, double x, double y, bool exact = false);
bool hit_rect(const Instance& inst, double x1, double y1, double x2, double y2, bool exact = false);
bool hit_circle(const Instance& inst, double cx, double cy, double r, bool exact = false);
bool hit_segment(const Instance& inst, double x1, double y1, double x2, double y2, bool exact = false);
// `a` placed at (ax, ay) against `b` where it stands.
bool hit_instance(const Instance& a, double ax, double ay, const Instance& b);

// Queries over `type` and its children in instance order; `skip` is left out (the asker).
Instance* collision_point(const ObjectType& type, double x, double y, bool exact = false,
                          const Instance* skip = nullptr);
std::vector<Instance*> collision_point_list(const ObjectType& type, double x, double y, bool exact = false,
                                            const Instance* skip = nullptr);
Instance* collision_rectangle(const ObjectType& type, double x1, double y1, double x2, double y2,
                              bool exact = false, const Instance* skip = nullptr);
Instance* collision_circle(const ObjectType& type, double cx, double cy, double r, bool exact = false,
                           const Instance* skip = nullptr);
Instance* collision_line(const ObjectType& type, double x1, double y1, double x2, double y2, bool exact = false,
                         const Instance* skip = nullptr);
// The asker's mask placed at (x, y): the first instance met, or all of them (the asker never).
Instance* instance_place(const Instance& self, double x, double y, const ObjectType& type);
std::vector<Instance*> instance_place_list(const Instance& self, double x, double y, const ObjectType& type);
bool place_meeting(const Instance& self, double x, double y, const ObjectType& type);

}  // namespace plat
