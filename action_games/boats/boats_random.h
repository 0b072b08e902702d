#pragma once
// Random draws of the boats game, from the engine's generator.
#include <initializer_list>
#include <vector>

// `count` distinct integers from `min` to `max`, in the order drawn; each is
// drawn again while it equals one drawn before. Needs count <= max - min + 1.
std::vector<int> irandom_arr(int min, int max, int count);
// An integer from 0 to `max`, drawn again while it is one of `excluded`; one
// value of the range must stay allowed.
int irandom_ex(int max, std::initializer_list<int> excluded);
