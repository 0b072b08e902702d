// The ocean game in room_g3: task sizes, layouts, colours.
#include <gtest/gtest.h>

#include "tests/colour_games/g3/g3_fixture.h"

namespace {
using g3::G3Test;
}  // namespace
