/*
 * Runs a table of wanted and display sizes through engine::FirstWindowSize and checks each
 * result's exact size, height limit and shape.
 */
#include <gtest/gtest.h>

#include "engine/render/WindowFit.h"

namespace {

// The first window keeps the screen's shape and fits the display: at most 90 % of its height.
TEST(WindowFitTest, TheFirstWindowFitsTheDisplayKeepingItsShape) {
    struct Case {
        const char* name;
        engine::Vec2 wanted, display, expected;
    };
    // Sizes are cut to whole pixels, not rounded: 0.9 * 768 = 691.2 gives 691, and 691.2 * 1080 /
    // 1920 = 388.8 gives 388.
    const Case cases[] = {
        {"fits as it is", {540, 960}, {1920, 1080}, {540, 960}},
        {"too tall for a 1024-high display", {720, 1280}, {1280, 1024}, {518, 921}},
        {"too tall for a laptop", {1080, 1920}, {1366, 768}, {388, 691}},
        {"landscape too wide", {1920, 1080}, {1280, 1024}, {1152, 648}},
        {"unknown display", {720, 1280}, {0, 0}, {720, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Vec2 got = engine::FirstWindowSize(c.wanted, c.display);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        // With no display height the limit would be 0, so the wanted height takes its place.
        EXPECT_LE(got.y, 0.9f * c.display.y + (c.display.y == 0 ? c.wanted.y : 0));
        EXPECT_NEAR(got.x / got.y, c.wanted.x / c.wanted.y, 0.01f) << "the shape is kept";
    }
}

}  // namespace
