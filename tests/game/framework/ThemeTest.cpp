#include <gtest/gtest.h>

#include "game/framework/Theme.h"

namespace {

using namespace Tromlet::Theme;

// Every text colour the screens use reads against what lies behind it.
TEST(ThemeTest, EveryTextPairReadsAgainstItsBackground) {
    for (const TextPair& pair : kTextPairs) {
        SCOPED_TRACE(pair.name);
        EXPECT_GE(Contrast(pair.text, pair.background), pair.largeTitle ? 3.0f : 4.5f);
    }
}

// The ratio itself, on the known extremes and on the faults players met: gold on white and white
// on the bright buttons.
TEST(ThemeTest, TheContrastRatioMatchesKnownValues) {
    EXPECT_NEAR(Contrast(Color::Black(), Color::White()), 21.0f, 0.01f);
    EXPECT_NEAR(Contrast(kNavy, kNavy), 1.0f, 1e-5f);
    EXPECT_LT(Contrast(kGold, kPanelBody), 1.6f);
    EXPECT_LT(Contrast(kWhite, kButtonGreen), 3.0f);
    EXPECT_EQ(TextOn(kButtonGreen), kInk);
    EXPECT_EQ(TextOn(kNavy), kWhite);
}

}  // namespace
