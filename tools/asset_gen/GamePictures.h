#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace asset_gen {

// One generated picture: its address (the file stem under pictures/) and how to draw it.
struct PictureMaker {
    std::string name;
    std::function<engine::Picture()> make;
};

// The pitch, ball, goal, effects, HUD, result, rate-us and home pictures of a round.
std::vector<PictureMaker> RoundPictures();
// The shop, options, instruction and policy pictures.
std::vector<PictureMaker> ScreenPictures();

}  // namespace asset_gen
