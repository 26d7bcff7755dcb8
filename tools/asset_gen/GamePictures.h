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

// The ball, effects, HUD, result, rate-us and home pictures of a round.
std::vector<PictureMaker> RoundPictures();
// The turf of both pitch designs, its markings, the goal in its layers and the keeper.
std::vector<PictureMaker> PitchPictures();
// The shop, options, instruction and policy pictures.
std::vector<PictureMaker> ScreenPictures();

}  // namespace asset_gen
