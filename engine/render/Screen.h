#pragma once
#include "engine/core/Math.h"

namespace engine {

constexpr int kDefaultScreenWidth = 540;
constexpr int kDefaultScreenHeight = 960;

enum class ScreenOrientation { Portrait, Landscape };

// The logical screen everything is drawn to, in pixels. A window of another size shows it scaled
// with black bars, so game and UI code only ever see this size.
struct Screen {
    int width = kDefaultScreenWidth;
    int height = kDefaultScreenHeight;
    ScreenOrientation orientation = ScreenOrientation::Portrait;

    static constexpr Screen OfSize(int width, int height) {
        return {width, height, height >= width ? ScreenOrientation::Portrait : ScreenOrientation::Landscape};
    }
    constexpr Vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    constexpr bool operator==(const Screen&) const = default;
};

}  // namespace engine
