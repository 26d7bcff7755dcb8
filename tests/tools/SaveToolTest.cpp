/*
 * Drives the save inspector inside the test process through RunSaveTool, with string streams in
 * place of the standard ones, and checks exit codes, messages and stored text. A test usually
 * stores records through SaveGame, calls Run, then looks at out and err or reads the raw entry
 * back with StoredText. The secret in the settings file and the one SaveGame puts into
 * Const::GAME_SECRET must stay equal, or the tool and the game code could not read each other's
 * records. The tests expect 0 for success, 1 when settings, files or stored data stop a command,
 * and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/PrefStore.h"
#include "game/data/DeviceData.h"
#include "game/data/Encryption.h"
#include "game/data/LocalSave.h"
#include "game/data/UserData.h"
#include "game/framework/Const.h"
#include "tools/save_tool/SaveTool.h"

namespace {

using Tromlet::DeviceData;
using Tromlet::Encryption;
using Tromlet::LocalSave;
using Tromlet::UserData;

// Gives a test its own temporary root with a settings file. The data directory is named but not
// created, so a test that saves nothing shows the tool a player who has no save yet.
class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-tools-XXXXXX";
        // mkdtemp writes the chosen name over the X characters in place, so the pattern must be a
        // writable string and holds the real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        dataDir = root / "data";
        settingsFile = root / "settings.json";
        std::ofstream(settingsFile) << R"({"gameSecret": "0123456789abcdef0123456789abcdef"})";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Runs the inspector on this test's data directory and settings.
    int Run(std::vector<std::string> args, const std::string& input = "") {
        // One option is passed as two arguments and the other joined with an equals sign, so both
        // spellings are exercised whenever a test calls Run.
        std::vector<std::string> all{"--data-dir", dataDir.string(), "--settings=" + settingsFile.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::istringstream in(input);
        std::ostringstream outStream, errStream;
        int exit = kickvane::RunSaveTool(all, in, outStream, errStream);
        // Both texts are replaced, not appended to, so checks after a call see the output of that
        // call alone.
        out = outStream.str();
        err = errStream.str();
        return exit;
    }

    // A save written the way the game writes it.
    void SaveGame(const UserData* user, const DeviceData* device) {
        // The secret is a global that has to be set before the records are encrypted. A null
        // pointer skips that record, which is how a test gets a store with one record in it.
        Tromlet::Const::GAME_SECRET = "0123456789abcdef0123456789abcdef";
        LocalSave save(dataDir);
        if (user) save.Save("User", user, false);
        if (device) save.Save("Device", device, false);
        ASSERT_TRUE(save.Flush());
    }
    std::string StoredText(const std::string& key) const {
        // Goes to the store directly instead of through LocalSave, so the result is the text as
        // stored, still encrypted for a game record. Opening read-only keeps the check from
        // changing what it checks.
        engine::PrefStore store;
        engine::PrefStore::OpenOptions readOnly;
        readOnly.readOnly = true;
        store.Open(dataDir / engine::PrefStore::FileName, readOnly);
        return store.GetString(key);
    }
    static UserData Player() {
        // The leading 2, 1 and 1 agree with the list: two Ball items, one Field and one Trail. The
        // import test sets two ball unlock values to match, so change them together.
        UserData user("player", {2, 1, 1, {{ItemType::Ball, 0, 0}, {ItemType::Ball, 1, 50}, {ItemType::Field, 0, 0},
                                           {ItemType::Trail, 0, 0}}});
        user.TotalDollar = 300;
        return user;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::filesystem::path& path, const std::string& text) const { std::ofstream(path) << text; }

    std::filesystem::path root, dataDir, settingsFile;
    std::string out, err;
};

TEST_F(SaveToolTest, ShowPrintsTheStoredRecordsDecrypted) {
    DeviceData device;
    device.SetDefault();
    SaveGame(nullptr, &device);
    ASSERT_EQ(Run({"show"}), 0) << err;
    // A record that is absent is a normal state for show: it prints a placeholder and the exit
    // code stays 0.
    EXPECT_NE(out.find("User: (not stored)"), std::string::npos) << out;
    EXPECT_NE(out.find("Device: {"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Language\": 10"), std::string::npos) << out;

    const UserData user = Player();
    SaveGame(&user, nullptr);
    ASSERT_EQ(Run({"show", "User"}), 0) << err;
    EXPECT_NE(out.find("\"TotalDollar\": 300"), std::string::npos) << out;
    // Naming a record limits the output to it.
    EXPECT_EQ(out.find("Device:"), std::string::npos);
}

TEST_F(SaveToolTest, ReadingWithoutASavedGameFailsClearly) {
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_NE(err.find("no saved game at"), std::string::npos) << err;
    // A failed read must not leave an empty store behind.
    EXPECT_FALSE(std::filesystem::exists(dataDir / engine::PrefStore::FileName));
}

TEST_F(SaveToolTest, AnUnreadableEntryIsReportedAndLeftAsItIs) {
    DeviceData device;
    device.SetDefault();
    SaveGame(nullptr, &device);
    // The set command stores the text unencrypted and unchecked, which makes it a simple way to
    // plant an entry that cannot be decrypted.
    ASSERT_EQ(Run({"set", "User", "not a save"}), 0) << err;
    // One bad record turns the exit code to 1, yet the readable Device record is still printed.
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_NE(err.find("the stored User record cannot be read"), std::string::npos) << err;
    EXPECT_NE(out.find("Device: {"), std::string::npos);
    EXPECT_EQ(StoredText("User"), "not a save");
    // Nothing set aside: the store and its lock file are all there is.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir), {}), 2);
}

TEST_F(SaveToolTest, ExportedRecordImportsBackAfterAnEdit) {
    UserData user = Player();
    SaveGame(&user, nullptr);
    const std::string before = StoredText("User");
    const auto file = root / "user.json";
    ASSERT_EQ(Run({"export", "User", file.string()}), 0) << err;
    engine::JsonValue json = engine::ParseJson(Read(file));
    // The exported file must equal the record's own JSON form, which shows that export decrypts
    // and leaves no member out.
    EXPECT_EQ(json, engine::ToJson(user));

    json["TotalDollar"] = 999;
    json["IsBallUnlock"] = {true, true};
    Write(file, json.dump(2));
    ASSERT_EQ(Run({"import", "User", file.string()}), 0) << err;

    // The game reads the imported record with its own pass phrase.
    std::string stored = StoredText("User");
    EXPECT_NE(stored, before);
    // The tool ran in this same process, so the global is set again to make the load below
    // independent of whatever that run left in it.
    Tromlet::Const::GAME_SECRET = "0123456789abcdef0123456789abcdef";
    user.TotalDollar = 999;
    user.IsBallUnlock = {true, true};
    // Comparing whole records also proves that the members not edited came through export and
    // import unchanged.
    EXPECT_EQ(LocalSave(dataDir).Load<UserData>("User"), user);
    // SaveGame stored no Device record here, so the export has nothing to write and must say so.
    EXPECT_EQ(Run({"export", "Device", file.string()}), 1);
    EXPECT_NE(err.find("no Device record is stored"), std::string::npos);
}

TEST_F(SaveToolTest, ImportRefusesFilesThatDoNotMatchTheRecordAndKeepsTheStoredOne) {
    DeviceData device;
    device.SetDefault();
    SaveGame(nullptr, &device);
    const std::string before = StoredText("Device");
    const std::string good = engine::RecordToText(device);
    // Each row breaks one rule: an unclosed object, an array at the top, an extra member, a
    // missing member, a null where none is allowed, and two wrong types. The complaint is a part
    // of the expected message; for the wrong types naming the member is enough.
    struct Case {
        std::string text, complaint;
    } cases[] = {
        {"{\"BGM\":1.0", "is not JSON text"},
        {"[1,2]", "does not hold a JSON object"},
        {R"({"BGM":1.0,"SFX":1.0,"Language":10,"ServerToken":"","IsConsentData":null,"Volume":3})",
         "unknown member \"Volume\""},
        {R"({"BGM":1.0,"SFX":1.0,"Language":10,"IsConsentData":null})", "missing member \"ServerToken\""},
        {R"({"BGM":null,"SFX":1.0,"Language":10,"ServerToken":"","IsConsentData":null})",
         "member \"BGM\" cannot be null"},
        {R"({"BGM":1.0,"SFX":1.0,"Language":"English","ServerToken":"","IsConsentData":null})", "Language"},
        {R"({"BGM":1.0,"SFX":1.0,"Language":10,"ServerToken":"","IsConsentData":"yes"})", "IsConsentData"},
    };
    const auto file = root / "device.json";
    for (const Case& c : cases) {
        Write(file, c.text);
        EXPECT_EQ(Run({"import", "Device", file.string()}), 1) << c.text;
        EXPECT_NE(err.find(c.complaint), std::string::npos) << err;
        // Checked after every refusal, because an import that wrote before it had finished
        // checking would already have replaced the good entry.
        EXPECT_EQ(StoredText("Device"), before);
    }
    EXPECT_EQ(Run({"import", "Device", (root / "missing.json").string()}), 1);
    EXPECT_NE(err.find("cannot read"), std::string::npos);

    // ServerToken may be null although BGM may not, so whether null is accepted depends on the
    // member. The value 0.5 is exact in binary, which lets the check below compare floats for
    // equality.
    Write(file, R"({"BGM":0.5,"SFX":1.0,"Language":10,"ServerToken":null,"IsConsentData":true})");
    ASSERT_EQ(Run({"import", "Device", file.string()}), 0) << err;
    Tromlet::Const::GAME_SECRET = "0123456789abcdef0123456789abcdef";
    std::optional<DeviceData> imported = LocalSave(dataDir).Load<DeviceData>("Device");
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->BGM, 0.5f);
    EXPECT_EQ(imported->IsConsentData, true);
}

TEST_F(SaveToolTest, GetAndSetWorkOnTheStoredTextAsItIs) {
    const UserData user = Player();
    SaveGame(&user, nullptr);
    ASSERT_EQ(Run({"get", "User"}), 0) << err;
    // Output is the raw stored text plus one newline, not the decrypted record that show prints.
    EXPECT_EQ(out, StoredText("User") + "\n");
    const std::string copied = StoredText("User");

    // A dash takes the value from standard input. The newline that get adds must be dropped again,
    // so that piping get into set copies an entry exactly.
    ASSERT_EQ(Run({"set", "Backup", "-"}, copied + "\n"), 0) << err;
    EXPECT_EQ(StoredText("Backup"), copied);
    EXPECT_EQ(Run({"get", "Nothing"}), 1);
    EXPECT_NE(err.find("no entry \"Nothing\""), std::string::npos);
}

TEST_F(SaveToolTest, UsageErrorsExitWithTwo) {
    // In order: no command, an unknown command, an unknown record, an export without a file, a get
    // without a key, a set without a value, and an unknown option. Run still puts valid directory
    // and settings options in front, so the fault lies in the arguments listed.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"list"}, {"show", "Player"}, {"export", "User"}, {"get"}, {"set", "User"}, {"show", "--force"},
    };
    for (const auto& args : bad) {
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(err.find("usage: kickvane-save"), std::string::npos);
    }
    std::istringstream in;
    std::ostringstream o, e;
    // Called directly because Run would add complete options first; here the option has to be
    // last, with its value absent.
    EXPECT_EQ(kickvane::RunSaveTool({"--data-dir"}, in, o, e), 2);
    EXPECT_EQ(kickvane::RunSaveTool({"--help"}, in, o, e), 0);
    // Help that was asked for goes to the output stream with exit code 0, whereas the usage text
    // after an error goes to the error stream.
    EXPECT_NE(o.str().find("import User|Device FILE"), std::string::npos);
}

TEST_F(SaveToolTest, SettingsWithoutAGameSecretStopTheTool) {
    // Replaces the file from SetUp with valid JSON that lacks just the secret. No save exists
    // either, but the message has to name the setting.
    Write(settingsFile, R"({"server": {}})");
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_NE(err.find("gameSecret"), std::string::npos) << err;
}

}  // namespace
