/*
 * Pins the byte layout of a preference file: a version line, an entry count, then for each entry a
 * line with the key and value lengths followed by both texts run together, and last a CRC-32 line
 * over everything before it. The checksum is worked out here separately, so the encoder and
 * decoder are not merely compared with each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/storage/PrefFileFormat.h"

namespace {

using engine::DecodePrefFile;
using engine::EncodePrefFile;
using engine::PrefEntries;

// Bit by bit, independent of the table the store uses.
std::uint32_t ReferenceCrc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string WithChecksum(const std::string& body) {
    char line[32];
    std::snprintf(line, sizeof line, "crc32 %08x\n", static_cast<unsigned>(ReferenceCrc32(body)));
    return body + line;
}

TEST(PrefFileFormat, WritesTheDocumentedLayout) {
    // The well-known check value of CRC-32, which proves the reference before anything relies on
    // it.
    ASSERT_EQ(ReferenceCrc32("123456789"), 0xCBF43926u);
    // Device is expected first although User is given first, and the newline inside "a\nb" counts
    // towards its length of 3.
    PrefEntries entries{{"User", "a\nb"}, {"Device", ""}};
    EXPECT_EQ(EncodePrefFile(entries),
              WithChecksum("kickvane-prefs 1\nentries 2\n6 0\nDevice\n4 3\nUsera\nb\n"));
    EXPECT_EQ(EncodePrefFile({}), WithChecksum("kickvane-prefs 1\nentries 0\n"));
}

// Bodies with a correct checksum whose framing is wrong: the reader must refuse them, not read
// past the end or guess.
TEST(PrefFileFormat, RefusesBadFramingEvenWithAGoodChecksum) {
    // Among them are a length past the end, a leading zero, a negative length, the largest 64-bit
    // number, which would wrap if added to an offset, and the key "a" given twice.
    const char* bodies[] = {
        "kickvane-prefs 2\nentries 0\n",
        "kickvane-prefs 1\nentries 1\n",
        "kickvane-prefs 1\nentries 1\n4 99\nUservalue\n",
        "kickvane-prefs 1\nentries 1\n4 5\nUservalueX",
        "kickvane-prefs 1\nentries 1\n04 5\nUservalue\n",
        "kickvane-prefs 1\nentries 1\n-4 5\nUservalue\n",
        "kickvane-prefs 1\nentries 1\n4 18446744073709551615\nUservalue\n",
        "kickvane-prefs 1\nentries 2\n1 1\nab\n1 1\nac\n",
        "kickvane-prefs 1\nentries 0\nextra",
        "kickvane-prefs 1\nentries \n",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // Filled beforehand to show that a refused file leaves the caller's entries as they were.
        PrefEntries entries{{"kept", "yes"}};
        std::string error;
        EXPECT_FALSE(DecodePrefFile(WithChecksum(body), entries, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(entries, (PrefEntries{{"kept", "yes"}}));
    }
    PrefEntries entries;
    std::string error;
    EXPECT_TRUE(DecodePrefFile(WithChecksum("kickvane-prefs 1\nentries 1\n4 5\nUservalue\n"), entries, error));
    EXPECT_EQ(entries, (PrefEntries{{"User", "value"}}));
}

}  // namespace
