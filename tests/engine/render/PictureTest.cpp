/*
 * Takes small pictures to PNG bytes and back, in memory and through files, and checks how each
 * step fails. Several cases share one gradient, which is encoded and then decoded at once, opened
 * for decoding on first read, or damaged beforehand. Failed loads, opens and saves answer null or
 * false and log one error, counted by a LogCapture that must be alive during the call; impossible
 * constructor arguments throw instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/Picture.h"
#include "engine/render/Sprite.h"

namespace {

using engine::Picture;
using engine::Rgba8;

// The process id keeps test processes running at the same time from writing each other's files.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()) + "_" + name)).string();
}

// The colour tells the position, so a swapped or shifted pixel fails a comparison: (4, 2) is {160,
// 120, 7, 215}. The casts wrap from column 7 (280 becomes 24) and row 5.
Picture Gradient(int w, int h) {
    Picture p(w, h);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            p.SetPixelAt(column, row, {static_cast<uint8_t>(column * 40), static_cast<uint8_t>(row * 60), 7,
                                       static_cast<uint8_t>(255 - column * 10)});
    return p;
}

TEST(PictureTest, PngRoundTripKeepsEveryPixel) {
    Picture original = Gradient(5, 3);
    auto decoded = engine::DecodePicture(engine::EncodePng(original), "gradient");
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->Width(), 5);
    ASSERT_EQ(decoded->Height(), 3);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(decoded->PixelAt(column, row), original.PixelAt(column, row)) << column << "," << row;

    std::string path = TempPath("gradient.png");
    ASSERT_TRUE(engine::SavePng(original, path));
    auto loaded = engine::LoadPictureFromFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->PixelAt(4, 2), original.PixelAt(4, 2));
    std::remove(path.c_str());
}

TEST(PictureTest, BadInputIsLoggedAndAnsweredWithNothing) {
    engine::LogCapture log;
    const uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(engine::DecodePicture(garbage, "garbage.png"), nullptr);
    EXPECT_EQ(engine::DecodePicture({}, "empty.png"), nullptr);
    EXPECT_EQ(engine::LoadPictureFromFile(TempPath("missing.png")), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("garbage.png"));
    EXPECT_TRUE(log.Contains("missing.png"));

    EXPECT_THROW(Picture(-1, 4), std::invalid_argument);
    // Four pixels of four bytes need 16 bytes; 15 is one short.
    EXPECT_THROW(Picture(2, 2, std::vector<uint8_t>(15)), std::invalid_argument);
}

TEST(PictureTest, AFailedSaveLeavesTheOldFileAlone) {
    std::string path = TempPath("keep.png");
    ASSERT_TRUE(engine::SavePng(Gradient(2, 2), path));
    engine::LogCapture log;
    // The empty picture is aimed at the existing file, which must survive; the next save fails for
    // another reason, a directory that does not exist.
    EXPECT_FALSE(engine::SavePng(Picture(), path));
    EXPECT_FALSE(engine::SavePng(Gradient(2, 2), TempPath("no/such/dir/x.png")));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    auto kept = engine::LoadPictureFromFile(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Width(), 2);
    std::remove(path.c_str());
}

TEST(PictureTest, CopiesAreNewPicturesAndEditsCountAsChanges) {
    Picture a(2, 2, Rgba8{1, 2, 3, 4});
    Picture b = a;
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_EQ(b.PixelAt(1, 1), (Rgba8{1, 2, 3, 4}));
    uint64_t before = a.Version();
    a.SetPixelAt(0, 0, {9, 9, 9, 9});
    EXPECT_GT(a.Version(), before);
    EXPECT_EQ(b.PixelAt(0, 0), (Rgba8{1, 2, 3, 4}));
    // Reads outside give transparent, writes outside change nothing.
    EXPECT_EQ(a.PixelAt(5, 0), Rgba8{});
    before = a.Version();
    a.SetPixelAt(-1, 0, {1, 1, 1, 1});
    EXPECT_EQ(a.Version(), before);

    // The liveness token goes with the picture's contents: a move hands it to the new picture and
    // leaves the source empty, and it expires once the last holder is destroyed at the end of the
    // inner block.
    auto weak = a.Liveness();
    Picture moved = std::move(a);
    EXPECT_FALSE(weak.expired());
    EXPECT_TRUE(a.Empty());
    { Picture gone = std::move(moved); }
    EXPECT_TRUE(weak.expired());
}

// The PNG bytes of the gradient, and where its first image-data chunk starts.
std::vector<uint8_t> GradientPng(size_t& dataChunk) {
    std::vector<uint8_t> png = engine::EncodePng(Gradient(5, 3));
    const std::string_view idat = "IDAT";
    auto at = std::search(png.begin(), png.end(), idat.begin(), idat.end());
    // A chunk is a four-byte length, a four-byte type, data and a checksum. The search finds the
    // type, so stepping back 4 lands on the length; from dataChunk the type is at +4 and the data
    // at +8.
    dataChunk = static_cast<size_t>(at - png.begin()) - 4;
    return png;
}

TEST(PictureTest, AnOpenedPngKnowsItsSizeAndDecodesOnFirstRead) {
    size_t dataChunk = 0;
    std::vector<uint8_t> png = GradientPng(dataChunk);
    auto opened = engine::OpenPicture(png, "gradient");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Width(), 5);
    EXPECT_EQ(opened->Height(), 3);
    EXPECT_EQ(opened->Name(), "gradient");
    EXPECT_FALSE(opened->Decoded());

    Picture original = Gradient(5, 3);
    EXPECT_EQ(opened->PixelAt(4, 2), original.PixelAt(4, 2));
    EXPECT_TRUE(opened->Decoded());
    EXPECT_EQ(std::memcmp(opened->Data(), original.Data(), original.ByteSize()), 0);

    // Released pixels come back the same; an edited picture keeps its pixels.
    EXPECT_TRUE(opened->ReleasePixels());
    EXPECT_FALSE(opened->Decoded());
    EXPECT_EQ(std::memcmp(opened->Data(), original.Data(), original.ByteSize()), 0);
    opened->SetPixelAt(0, 0, {1, 2, 3, 4});
    // The edit exists only in memory and decoding the PNG again would lose it, so the release is
    // refused.
    EXPECT_FALSE(opened->ReleasePixels());
    EXPECT_EQ(opened->PixelAt(0, 0), (Rgba8{1, 2, 3, 4}));
    EXPECT_FALSE(engine::Picture(2, 2).ReleasePixels());

    // A copy of an undecoded picture has the pixels too.
    auto again = engine::OpenPicture(png, "gradient");
    Picture copy = *again;
    EXPECT_EQ(copy.PixelAt(4, 2), original.PixelAt(4, 2));
}

// A PNG whose shape is wrong is refused when it is opened, with the reason; only bytes that look
// whole but do not inflate get as far as the first read.
TEST(PictureTest, ABrokenPngIsRefusedWhenOpened) {
    size_t dataChunk = 0;
    const std::vector<uint8_t> png = GradientPng(dataChunk);
    // Each change works on a fresh copy, so one case's damage never reaches the next. Checksums
    // are not recomputed, yet the expected reasons concern structure.
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = png;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The header's type starts at byte 12 and its width fills 16 to 19; the untouched height gives
    // "0 x 3". An empty chunk takes 12 bytes: 10 left cannot hold one, while 14 can, but not the
    // data its length claims. Dropping the last 12 removes the end chunk, and 0x7F in a length's
    // top byte claims over two billion bytes.
    const Case cases[] = {
        {"cut short", std::vector<uint8_t>(png.begin(), png.begin() + dataChunk + 10), "cut short"},
        {"cut in a chunk", std::vector<uint8_t>(png.begin(), png.begin() + dataChunk + 14), "runs past the end"},
        {"no end chunk", std::vector<uint8_t>(png.begin(), png.end() - 12), "cut short"},
        {"no header", with([](auto& b) { b[12] = 'X'; }), "does not start with its header"},
        {"zero width", with([](auto& b) { b[16] = b[17] = b[18] = b[19] = 0; }), "0 x 3"},
        {"huge chunk", with([&](auto& b) { b[dataChunk] = 0x7F; }), "runs past the end"},
        {"no image data", with([&](auto& b) { std::memcpy(&b[dataChunk + 4], "abcd", 4); }), "no image data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_EQ(engine::OpenPicture(c.bytes, "broken.png"), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("broken.png")) << c.reason;
        EXPECT_TRUE(log.Contains(c.reason));
    }

    engine::LogCapture log;
    // Flips the first byte of the compressed data, whose low four bits name the method: deflate's
    // 8 becomes 7, so inflating fails although the shape is intact.
    auto damaged = engine::OpenPicture(with([&](auto& b) { b[dataChunk + 8] ^= 0xFF; }), "damaged.png");
    ASSERT_TRUE(damaged);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(damaged->PixelAt(1, 1), Rgba8{});
    EXPECT_EQ(damaged->PixelAt(2, 2), Rgba8{});
    // Two reads but one error: the second read does not report the failed decode again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("damaged.png"));
}

TEST(PictureTest, SpriteRectanglesAreCheckedAndGiveUv) {
    auto atlas = std::make_shared<Picture>(200, 100);
    engine::Sprite s(atlas, {50, 25, 100, 50}, {0.5f, 0.5f}, 50);
    // 50 / 200 and 25 / 100 place the corner, 100 / 200 and 50 / 100 give the size; at 50 pixels
    // per unit, 100 x 50 pixels measure 2 x 1.
    EXPECT_EQ(s.Uv(), (engine::RectF{0.25f, 0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(s.WorldSize(), (engine::Vec2{2, 1}));
    EXPECT_THROW(engine::Sprite(atlas, {150, 0, 100, 50}), std::invalid_argument);
    EXPECT_THROW(engine::Sprite(atlas, {0, 0, 10, 10}, {0.5f, 0.5f}, 0), std::invalid_argument);
    EXPECT_FALSE(engine::Sprite().Valid());
}

}  // namespace
