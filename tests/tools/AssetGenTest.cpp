#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Picture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

engine::AssetCatalogue ShippedCatalogue() {
    return engine::AssetCatalogue::Parse(ReadAll(fs::path(KV_ASSET_DIR) / "catalogue.json"));
}

// Files under root by their path relative to it.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadAll(entry.path());
    return files;
}

// Whether a committed file still is what the generator writes. The maths library may round the
// last bit differently on another processor, so pictures may differ by a level or two in a few
// pixels and sounds by a step or two in a sample; any real change to a picture or a sound is far
// larger than that.
::testing::AssertionResult SameAsset(const std::string& path, const std::string& committed,
                                     const std::string& generated) {
    if (committed == generated) return ::testing::AssertionSuccess();
    auto bytes = [](const std::string& s) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    if (fs::path(path).extension() == ".png") {
        auto a = engine::DecodePicture(bytes(committed), path), b = engine::DecodePicture(bytes(generated), path);
        if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height())
            return ::testing::AssertionFailure() << path << " has another size or does not decode";
        size_t pixels = a->ByteSize() / 4, off = 0;
        for (size_t i = 0; i < pixels; ++i)
            for (int k = 0; k < 4; ++k)
                if (std::abs(a->Data()[i * 4 + k] - b->Data()[i * 4 + k]) > 2) {
                    ++off;
                    break;
                }
        if (off <= std::max<size_t>(4, pixels / 1000)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << " differs in " << off << " of " << pixels << " pixels";
    }
    if (fs::path(path).extension() == ".wav" && committed.size() == generated.size() && committed.size() > 44 &&
        committed.compare(0, 44, generated, 0, 44) == 0) {
        for (size_t i = 44; i + 1 < committed.size(); i += 2) {
            auto sample = [i](const std::string& s) {
                return static_cast<int16_t>(static_cast<uint8_t>(s[i]) | (static_cast<uint8_t>(s[i + 1]) << 8));
            };
            if (std::abs(sample(committed) - sample(generated)) > 2)
                return ::testing::AssertionFailure() << path << " differs at byte " << i;
        }
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << path << " differs";
}

// Every picture the game can load by address is a real picture with something to see in it.
TEST(ShippedPictures, EveryCataloguedPictureDecodesAndIsNotBlank) {
    engine::AssetCatalogue catalogue = ShippedCatalogue();
    int pictures = 0;
    for (const std::string& address : catalogue.Addresses()) {
        const engine::CatalogueEntry& entry = *catalogue.Find(address);
        if (entry.kind != "picture") continue;
        ++pictures;
        auto picture = engine::LoadPictureFromFile((fs::path(KV_ASSET_DIR) / entry.path).string());
        ASSERT_NE(picture, nullptr) << address;
        ASSERT_FALSE(picture->Empty()) << address;
        bool visible = false;
        for (size_t i = 3; i < picture->ByteSize() && !visible; i += 4) visible = picture->Data()[i] > 0;
        EXPECT_TRUE(visible) << address << " is fully transparent";
    }
    EXPECT_GT(pictures, 0);
}

// The generator runs twice into fresh folders; both runs are kept for the tests below.
class AssetGenerator : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = ::testing::TempDir() + "kv-asset-gen-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        // Both runs at once, each into its own folder; the command fails if either run does.
        auto run = [](const fs::path& out) {
            return std::string("\"") + KV_ASSET_GEN + "\" \"" + out.string() + "\" > /dev/null";
        };
        std::string command = run(_root / "first") + " & first=$!; " + run(_root / "second") +
                              "; second=$?; wait $first && [ $second -eq 0 ]";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() { fs::remove_all(_root); }

    static fs::path _root;
};
fs::path AssetGenerator::_root;

TEST_F(AssetGenerator, WritesTheSameBytesOnEveryRun) {
    auto first = FilesUnder(_root / "first"), second = FilesUnder(_root / "second");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [path, bytes] : first) {
        ASSERT_TRUE(second.count(path)) << path;
        EXPECT_TRUE(second.at(path) == bytes) << path << " differs between two runs";
    }
}

// A change to the generator must come with its regenerated files, and every picture it draws must
// be loadable by its address.
TEST_F(AssetGenerator, CommittedFilesAreItsOutputAndItsPicturesAreCatalogued) {
    engine::AssetCatalogue catalogue = ShippedCatalogue();
    for (const auto& [path, bytes] : FilesUnder(_root / "first")) {
        EXPECT_TRUE(SameAsset(path, ReadAll(fs::path(KV_ASSET_DIR) / path), bytes))
            << "the committed file is not what the generator writes now: run the generate_assets target";
        if (fs::path(path).extension() != ".png") continue;
        const engine::CatalogueEntry* entry = catalogue.Find(fs::path(path).stem().string());
        ASSERT_NE(entry, nullptr) << path << " is not in the catalogue";
        EXPECT_EQ(entry->kind, "picture");
        EXPECT_EQ(entry->path, path);
    }
}

}  // namespace
