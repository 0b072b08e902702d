#pragma once
// The object-name voice clips of the three object sets, by image set name and
// table row.
#include <string>
#include <string_view>

// The English clip naming the object that `image_set` shows at table row `row`:
// "spr_g1_item1" to "spr_g1_item3", the right-colour game's "spr_g4_obj1"
// (object 3's column), "spr_g4_obj2" (object 1's) and "spr_g4_obj3" (object
// 2's), and "spr_jeans" (the Italian jeans). Anything else writes "ERROR!!!"
// and gives the purple eggplant.
std::string get_sound_of_sprite_g1(std::string_view image_set, int row);
