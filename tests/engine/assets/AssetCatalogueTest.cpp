/*
 * Checks how catalogue text becomes a table of addresses, kinds and paths, and how an AssetLoader
 * takes such a table over. The first tests hand literal text straight to Parse and need no disk.
 * The later ones work in a temporary asset root and fill one catalogue from two sides,
 * LoadCatalogue for the file and AddEntry for code. The last test leaves that root aside and reads
 * the catalogue found under the loader's default root.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AssetTestDir.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/json/JsonError.h"

using engine::AssetCatalogue;
using engine::AssetError;
using engine::AssetLoader;
using engine::LogCapture;
using engine::LogLevel;

namespace {

TEST(AssetCatalogue, ReadsFileEntriesAndTemplates) {
    AssetCatalogue catalogue = AssetCatalogue::Parse(R"({"entries": {
        "GameInitData": {"kind": "data", "path": "data/GameInitData.json"},
        "Icon_Coin": {"kind": "picture", "path": "pictures/coin.png"},
        "PopupInfo": {"kind": "template"}
    }})");

    ASSERT_EQ(catalogue.Size(), 3u);
    const engine::CatalogueEntry* data = catalogue.Find("GameInitData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->kind, "data");
    EXPECT_EQ(data->path, "data/GameInitData.json");
    // A template is built in code and has no file, so its path stays empty.
    EXPECT_EQ(catalogue.Find("PopupInfo")->path, "");
    EXPECT_EQ(catalogue.Find("Icon_coin"), nullptr) << "addresses are case-sensitive";
    EXPECT_EQ(catalogue.Addresses(), (std::vector<std::string>{"GameInitData", "Icon_Coin", "PopupInfo"}));
}

// One text that Parse must refuse. The name becomes a gtest suffix, so it has to be unique and
// made of letters, digits and underscores; fragment must occur somewhere in the error message.
struct BadCatalogue {
    const char* name;
    const char* text;
    const char* fragment;
};

class AssetCatalogueRefuses : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(AssetCatalogueRefuses, WithAnErrorNamingTheFault) {
    const BadCatalogue& c = GetParam();
    try {
        // An exception of an unrelated type would escape the catch below and fail the case, so the
        // refusal has to be an AssetError.
        AssetCatalogue::Parse(c.text);
        FAIL() << "accepted: " << c.text;
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
}

// The texts are all well-formed JSON with a wrong shape. In ParentPath, data/../../x.json goes
// down one folder and up two, ending above the root although it does not begin with dots.
// MisspelledMember lacks a path as well, but the message must name the unknown member, so that
// check has to win over the missing path.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetCatalogueRefuses,
    ::testing::Values(
        BadCatalogue{"TopLevelArray", "[]", "\"entries\""},
        BadCatalogue{"NoEntries", "{}", "\"entries\""},
        BadCatalogue{"ExtraTopLevelMember", R"({"entries": {}, "version": 1})", "\"entries\""},
        BadCatalogue{"EntriesArray", R"({"entries": []})", "not an object"},
        BadCatalogue{"EntryString", R"({"entries": {"A": "data/a.json"}})", "'A' is not an object"},
        BadCatalogue{"NoKind", R"({"entries": {"A": {"path": "a.json"}}})", "'A' has no kind"},
        BadCatalogue{"KindNumber", R"({"entries": {"A": {"kind": 3}}})", "\"kind\" is not a string"},
        BadCatalogue{"DataWithoutPath", R"({"entries": {"A": {"kind": "data"}}})", "'A' has no path"},
        BadCatalogue{"TemplateWithPath", R"({"entries": {"A": {"kind": "template", "path": "a"}}})", "no path"},
        BadCatalogue{"AbsolutePath", R"({"entries": {"A": {"kind": "data", "path": "/etc/passwd"}}})",
                     "outside the asset root"},
        BadCatalogue{"ParentPath", R"({"entries": {"A": {"kind": "data", "path": "data/../../x.json"}}})",
                     "outside the asset root"},
        BadCatalogue{"MisspelledMember", R"({"entries": {"A": {"kind": "data", "pth": "a.json"}}})",
                     "unknown member \"pth\""},
        BadCatalogue{"EmptyAddress", R"({"entries": {"": {"kind": "template"}}})", "empty address"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetCatalogue, TextThatIsNotJsonIsAJsonError) {
    // The text breaks off inside an object, so the JSON reader's own error has to come through.
    EXPECT_THROW(AssetCatalogue::Parse(R"({"entries": {)"), engine::JsonError);
}

class AssetCatalogueFile : public AssetTestDir {};

TEST_F(AssetCatalogueFile, LoaderMergesTheFileWithEntriesAddedInCode) {
    Write("catalogue.json", R"({"entries": {"SceneData": {"kind": "data", "path": "data/SceneData.json"}}})");
    AssetLoader loader(world, root.string());
    // Added before the file is read, so a load that replaced the catalogue instead of merging into
    // it would lose this entry.
    loader.AddEntry("LoadingFront", "template");

    EXPECT_TRUE(loader.LoadCatalogue());

    EXPECT_NE(loader.Catalogue().Find("SceneData"), nullptr);
    EXPECT_NE(loader.Catalogue().Find("LoadingFront"), nullptr);
}

TEST_F(AssetCatalogueFile, BadOrMissingFileIsAnErrorAndLosesNothing) {
    AssetLoader loader(world, root.string());
    loader.AddEntry("LoadingFront", "template");
    LogCapture log;

    // Nothing has been written to the root yet, so this call meets a missing file.
    EXPECT_FALSE(loader.LoadCatalogue());
    // A good entry in front of a bad one must not slip in either.
    Write("catalogue.json", R"({"entries": {"Good": {"kind": "template"}, "Bad": {"kind": "data"}}})");
    EXPECT_FALSE(loader.LoadCatalogue());

    // One error for each of the two failed calls.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("no such file"));
    EXPECT_TRUE(log.Contains("'Bad' has no path"));
    EXPECT_EQ(loader.Catalogue().Addresses(), std::vector<std::string>{"LoadingFront"});
}

TEST_F(AssetCatalogueFile, CodeEntriesAreCheckedToo) {
    AssetLoader loader(world, root.string());
    EXPECT_THROW(loader.AddEntry("A", "data"), AssetError);
    EXPECT_THROW(loader.AddEntry("A", "data", "../outside.json"), AssetError);
    // Neither refused call may leave the address A behind, so an entry has to be checked before it
    // is stored.
    EXPECT_EQ(loader.Catalogue().Size(), 0u);
}

// The game's own catalogue: it must read, and every file it names must be there.
TEST_F(AssetCatalogueFile, ShippedCatalogueReadsAndItsFilesExist) {
    AssetLoader loader(world);
    ASSERT_TRUE(loader.LoadCatalogue());
    for (const std::string& address : loader.Catalogue().Addresses()) {
        const engine::CatalogueEntry& entry = *loader.Catalogue().Find(address);
        // A template's empty path would join to the asset directory itself, which is not a regular
        // file.
        if (entry.kind == "template") continue;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(KV_ASSET_DIR) / entry.path))
            << address << " -> " << entry.path;
    }
}

}  // namespace
