#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// The size of a first window for a screen of the wanted size on a display whose usable area is
// display: the wanted size, or that shape shrunk to at most 90 % of the display's height (and
// its width), so the whole window fits on the display it opens on. An unknown display (zero
// size) leaves the wanted size.
inline Vec2 FirstWindowSize(Vec2 wanted, Vec2 display) {
    if (wanted.x <= 0 || wanted.y <= 0 || display.x <= 0 || display.y <= 0) return wanted;
    float scale = std::min({1.0f, 0.9f * display.y / wanted.y, 0.9f * display.x / wanted.x});
    return {std::floor(wanted.x * scale), std::floor(wanted.y * scale)};
}

}  // namespace engine
