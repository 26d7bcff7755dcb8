/*
 * Installs the build into a temporary prefix with cmake, moves the installed tree, then runs the
 * programs as child processes and reads from their output which asset folder they took. The steps
 * build on one another: the later runs use the renamed tree or its assets, so a failed install
 * ends the test at once, while the checks after it carry on. Output is added to the failure
 * messages because the children write nowhere else.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// An install is a tree that can be moved as a whole: the game finds its assets beside its own
// binary, not in the source tree it was built from; --assets overrides both.
TEST(InstallTest, AnInstalledCopyMovedToAnotherPrefixRunsOnItsOwnAssets) {
    std::string pattern = ::testing::TempDir() + "kv-install-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    child::Result install = child::Run("/usr/bin/cmake", {"--install", KV_BINARY_DIR, "--prefix", (root / "first").string()}, {});
    ASSERT_EQ(install.exit, 0) << install.output;
    for (const char* file : {"bin/kickvane", "bin/kickvane-save", "share/kickvane/catalogue.json",
                             "share/applications/kickvane.desktop", "share/icons/hicolor/256x256/apps/kickvane.png"})
        EXPECT_TRUE(fs::exists(root / "first" / file)) << file;
    // A rename leaves nothing at the prefix given to cmake, so a program that still pointed there
    // would find no assets.
    fs::rename(root / "first", root / "moved");

    const fs::path assets = root / "moved/share/kickvane";
    child::Result run = child::Run((root / "moved/bin/kickvane").string(),
                                   {"--headless", "--frames", "30", "--data-dir", (root / "data").string()}, {});
    EXPECT_EQ(run.exit, 0) << run.output;
    EXPECT_NE(run.output.find("Settings read from " + (assets / "settings.default.json").string()), std::string::npos)
        << run.output;
    // The tool gets no settings option here, so the asset folder in its output has to be one it
    // found from its own location.
    child::Result tool = child::Run((root / "moved/bin/kickvane-save").string(),
                                    {"--data-dir", (root / "data").string(), "set", "Note", "x"}, {});
    EXPECT_EQ(tool.exit, 0) << tool.output;
    EXPECT_NE(tool.output.find(assets.string()), std::string::npos) << tool.output;

    // The build tree's game, told where to look.
    child::Result told = child::Run(child::kGame,
                                    {"--headless", "--frames", "30", "--data-dir", (root / "data2").string(),
                                     "--assets", assets.string()},
                                    {});
    EXPECT_EQ(told.exit, 0) << told.output;
    EXPECT_NE(told.output.find("Settings read from " + (assets / "settings.default.json").string()), std::string::npos)
        << told.output;
    // The root exists but has the catalogue further down, under moved/share/kickvane, so this
    // covers a real folder that is not an asset folder.
    child::Result nowhere = child::Run(child::kGame, {"--headless", "--frames", "2", "--assets", root.string()}, {});
    EXPECT_EQ(nowhere.exit, 1);
    EXPECT_NE(nowhere.output.find("holds no catalogue.json"), std::string::npos) << nowhere.output;
    fs::remove_all(root);
}

}  // namespace
