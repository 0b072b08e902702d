#include "tests/action_games/drone_delivery/drone_fixture.h"
