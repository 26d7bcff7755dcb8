/*
 * Checks that RandomBytes returns exactly the number of bytes requested, zero included, and that
 * two 32-byte results differ.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Random.h"

TEST(RandomBytes, GivesTheCountAskedForAndFreshBytesEachCall) {
    EXPECT_TRUE(engine::RandomBytes(0).empty());
    engine::Bytes a = engine::RandomBytes(32);
    engine::Bytes b = engine::RandomBytes(32);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_NE(a, engine::Bytes(32, 0));
    EXPECT_EQ(engine::RandomBytes(1000).size(), 1000u);
}
