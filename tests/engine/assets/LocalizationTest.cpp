/*
 * Exercises phrase lookup on JSON tables, one file per language, written to a temporary folder.
 * SetDirectory reads nothing by itself; Rebuild rereads the current language and SetLanguage moves
 * to another. A success replaces the whole table, while a failure leaves both table and language
 * as they were. Listeners hear of successful changes, which the tests count in a shared counter.
 */
#include <gtest/gtest.h>

#include "AssetTestDir.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Localization.h"

using engine::Localization;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class LocalizationTest : public AssetTestDir {
protected:
    void SetUp() override {
        // Creates the root, so it has to run before the tables are written.
        AssetTestDir::SetUp();
        Write("text/English.json", R"({"Popup/Ok": "OK", "PopupTitle/NoConnection": "No connection",
                                       "Game/Seconds": "seconds"})");
        // German lacks Game/Seconds, so looking that key up after a switch shows whether English
        // phrases shine through.
        Write("text/German.json", R"({"Popup/Ok": "Gut", "PopupTitle/NoConnection": "Keine Verbindung"})");
        localization.SetDirectory((root / "text").string());
    }

    void CountChanges() {
        localization.AddLanguageChangedListener([this] { ++changes; });
    }

    Localization localization;
    int changes = 0;
};

TEST_F(LocalizationTest, LooksUpPhrasesOfTheCurrentLanguageAfterRebuild) {
    EXPECT_EQ(localization.Get("Popup/Ok"), "") << "nothing is read before the first rebuild";
    ASSERT_TRUE(localization.Rebuild());

    // No language was ever set, so English is the starting value.
    EXPECT_EQ(localization.CurrentLanguage(), "English");
    EXPECT_EQ(localization.Get("Popup/Ok"), "OK");
    EXPECT_EQ(localization.Get("PopupTitle/NoConnection"), "No connection");
    EXPECT_EQ(localization.Get("Popup/NoSuchKey"), "");
    EXPECT_EQ(localization.Get("popup/ok"), "") << "keys are case-sensitive";
    // Get answers a missing key with an empty string and no error; Has asks for the key itself.
    EXPECT_TRUE(localization.Has("Game/Seconds"));
    EXPECT_FALSE(localization.Has("Game/Hours"));
}

TEST_F(LocalizationTest, SwitchesLanguageWithoutFallingBackToTheOldOne) {
    ASSERT_TRUE(localization.Rebuild());
    ASSERT_TRUE(localization.SetLanguage("German"));

    EXPECT_EQ(localization.CurrentLanguage(), "German");
    EXPECT_EQ(localization.Get("Popup/Ok"), "Gut");
    EXPECT_EQ(localization.Get("Game/Seconds"), "") << "a key only English has";
}

TEST_F(LocalizationTest, SetLanguageReadsTheTableWithoutARebuild) {
    // English is already the current language, but no table has been read yet. The call may not be
    // taken for a switch to the same language and skipped.
    ASSERT_TRUE(localization.SetLanguage("English"));
    EXPECT_EQ(localization.Get("Popup/Ok"), "OK");
}

TEST_F(LocalizationTest, UnknownOrUnsafeLanguageKeepsTheCurrentOne) {
    // Lies one level above the text folder, just where ../Secret with .json appended would lead.
    // If that name were accepted, Popup/Ok would turn into this phrase.
    Write("Secret.json", R"({"Popup/Ok": "leaked"})");
    ASSERT_TRUE(localization.Rebuild());
    // The last name differs from the existing table in case alone and must be refused as well.
    for (const char* name : {"Klingon", "", "../Secret", "/etc/passwd", "english"}) {
        // A new capture for each name lets the warning count start at zero.
        LogCapture log;
        EXPECT_FALSE(localization.SetLanguage(name)) << name;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << name;
        EXPECT_EQ(localization.CurrentLanguage(), "English");
        EXPECT_EQ(localization.Get("Popup/Ok"), "OK");
    }
}

TEST_F(LocalizationTest, RebuildPicksUpAChangedFile) {
    ASSERT_TRUE(localization.Rebuild());
    // Changes one phrase, adds one and drops two, so the checks can tell a replaced table from a
    // merged one.
    Write("text/English.json", R"({"Popup/Ok": "Okay", "Popup/Retry": "Retry"})");
    EXPECT_EQ(localization.Get("Popup/Ok"), "OK") << "the table is read only when asked";

    ASSERT_TRUE(localization.Rebuild());

    EXPECT_EQ(localization.Get("Popup/Ok"), "Okay");
    EXPECT_EQ(localization.Get("Popup/Retry"), "Retry");
    EXPECT_EQ(localization.Get("Game/Seconds"), "") << "phrases gone from the file are gone";
}

TEST_F(LocalizationTest, ReadsATableWithAByteOrderMark) {
    Write("text/English.json", "\xEF\xBB\xBF{\"Popup/Ok\": \"OK\"}");
    ASSERT_TRUE(localization.Rebuild());
    EXPECT_EQ(localization.Get("Popup/Ok"), "OK");
}

// One unusable table; fragment must occur in at least one log line.
struct BadTable {
    const char* name;
    const char* text;  // nullptr: the file is removed
    const char* fragment;
};

class LocalizationBadTable : public LocalizationTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(LocalizationBadTable, RebuildAndSwitchKeepWhatWasRead) {
    const BadTable& c = GetParam();
    ASSERT_TRUE(localization.Rebuild());
    // Added after the good rebuild, so the counter stays at zero unless one of the failing calls
    // notifies.
    CountChanges();
    auto put = [&](const char* language) {
        std::string file = std::string("text/") + language + ".json";
        if (c.text) Write(file, c.text);
        else std::filesystem::remove(root / file);
    };
    // Both files are spoiled because the two calls below read different ones: Rebuild reads
    // English, SetLanguage reads German.
    put("English");
    put("German");

    LogCapture log;
    EXPECT_FALSE(localization.Rebuild());
    EXPECT_FALSE(localization.SetLanguage("German"));

    EXPECT_EQ(localization.CurrentLanguage(), "English");
    EXPECT_EQ(localization.Get("Popup/Ok"), "OK");
    EXPECT_EQ(changes, 0);
    EXPECT_GE(log.CountContaining(c.fragment), 1);
}

// NotJson lacks its closing brace. Nested and NumberPhrase hold values that are not strings, and
// the message has to name the key at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationBadTable,
    ::testing::Values(BadTable{"Missing", nullptr, "no such file"},
                      BadTable{"NotJson", "{\"Popup/Ok\": \"OK\"", "invalid JSON"},
                      BadTable{"Array", "[\"OK\"]", "JSON object"},
                      BadTable{"Nested", R"({"Popup": {"Ok": "OK"}})", "key 'Popup' is not a string"},
                      BadTable{"NumberPhrase", R"({"Popup/Ok": 1})", "key 'Popup/Ok'"},
                      BadTable{"EmptyKey", R"({"": "OK"})", "empty key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, ListenersHearSwitchesAndRebuildsOnly) {
    int id = localization.AddLanguageChangedListener([this] { ++changes; });
    // The language stays English, but its phrases may have changed, so a rebuild notifies too.
    localization.Rebuild();
    EXPECT_EQ(changes, 1);
    localization.SetLanguage("German");
    EXPECT_EQ(changes, 2);
    // German is already current and read, and Klingon has no table, so neither call changes
    // anything.
    localization.SetLanguage("German");
    localization.SetLanguage("Klingon");
    EXPECT_EQ(changes, 2) << "no change, no call";

    localization.RemoveLanguageChangedListener(id);
    // The switch succeeds, but the listener was removed by its id, so the counter stays at 2.
    localization.SetLanguage("English");
    EXPECT_EQ(changes, 2);
}

TEST_F(LocalizationTest, ListenerMayRemoveAnotherDuringTheCall) {
    int second = 0;
    int secondId = 0;
    // The second listener's id is not known yet, so secondId is captured by reference and filled
    // in below. The test counts on listeners being called in the order they were added.
    localization.AddLanguageChangedListener([&] {
        ++changes;
        localization.RemoveLanguageChangedListener(secondId);
    });
    secondId = localization.AddLanguageChangedListener([&] { ++second; });

    // The list of listeners changes while it is being worked through, so whether one is still
    // registered has to be checked right before its call.
    localization.Rebuild();

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(second, 0) << "a removed listener is not called";
}

TEST_F(LocalizationTest, AvailableLanguagesAreTheTablesInTheFolder) {
    Write("text/README.txt", "not a table");
    // A directory with a table's name: the ending alone does not make a language.
    std::filesystem::create_directories(root / "text/Old.json");
    EXPECT_EQ(localization.AvailableLanguages(), (std::vector<std::string>{"English", "German"}));

    // A folder that does not exist gives an empty list.
    localization.SetDirectory((root / "missing").string());
    EXPECT_TRUE(localization.AvailableLanguages().empty());
}

TEST_F(LocalizationTest, TemplateCarriesTheLookupAsAComponent) {
    std::string directory = (root / "text").string();
    world.RegisterTemplate("Localization", [directory](engine::SceneObject& o) {
        o.Add<Localization>().SetDirectory(directory);
    });
    // The component made here is separate from the fixture's localization, so it has to read its
    // own table before a lookup works.
    engine::SceneObject& made = world.Instantiate("Localization");
    Localization* found = made.Get<Localization>();
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found->Rebuild());
    EXPECT_EQ(found->Get("Popup/Ok"), "OK");
}

}  // namespace
