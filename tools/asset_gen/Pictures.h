#pragma once
#include <string>

#include "engine/render/Picture.h"

namespace asset_gen {

// The game's pictures, drawn from shapes (and, for the words, the game's display font).
engine::Picture SplashBackground();
engine::Picture SplashLogo(const std::string& fontPath);
engine::Picture TromletCoin(const std::string& fontPath);
engine::Picture LoadingBall();

}  // namespace asset_gen
