/*
 * Follows a PrefStore through saving, reopening, failed saves and damaged files. Entries live in
 * memory until Save writes them, so the tests look at the disk through a separate ReadOnly store
 * or by reading raw bytes. A damaged file is renamed with a time stamp and the store carries on
 * empty. Since an open writer keeps its lock, a test has to let one writer go before it opens the
 * next on the same path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "StorageTestDir.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;

// "prefs.dat.corrupt-20261222T184500Z", maybe with "-2", "-3", ... after it.
bool IsSetAsideName(const std::string& name) {
    const std::string prefix = std::string(PrefStore::FileName) + ".corrupt-";
    // Each d stands for one digit, and T and Z stand for themselves, 16 characters in all.
    const std::string shape = "dddddddd" "T" "dddddd" "Z";
    // The length check also keeps the indexing and the substr below within the name.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + shape.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        char c = name[prefix.size() + i];
        // The conditional picks the test for this position: a digit where the shape has d, the
        // very same character elsewhere.
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
    }
    std::string counter = name.substr(prefix.size() + shape.size());
    if (counter.empty()) return true;
    // A lone "-" is refused, as at least one digit must follow it.
    return counter.size() > 1 && counter[0] == '-' &&
           std::all_of(counter.begin() + 1, counter.end(), [](unsigned char c) { return std::isdigit(c); });
}

class PrefStoreTest : public StorageTestDir {
protected:
    std::filesystem::path StorePath() const { return dir / PrefStore::FileName; }

    // A whole store file with two entries, to be damaged by the tests.
    std::string GoodFileBytes() {
        // The store is destroyed on return and frees its lock, so the calling test can open the
        // same path.
        PrefStore store(StorePath());
        store.SetString("User", "user text");
        store.SetString("Device", "device text");
        EXPECT_TRUE(store.Save());
        return ReadBytes(StorePath());
    }
};

TEST_F(PrefStoreTest, KeepsValuesAcrossSaveAndReopen) {
    PrefStore store;
    EXPECT_TRUE(store.Open(StorePath()));  // no file yet: empty, not an error
    EXPECT_FALSE(store.HasKey("User"));
    EXPECT_EQ(store.GetString("User"), "");
    EXPECT_EQ(store.GetString("User", "fallback"), "fallback");

    store.SetString("User", "first");
    store.SetString("User", "second");
    store.SetString("Device", "d");
    store.SetString("Gone", "g");
    EXPECT_TRUE(store.DeleteKey("Gone"));
    // The result tells whether the key was there, so deleting it a second time gives false.
    EXPECT_FALSE(store.DeleteKey("Gone"));
    EXPECT_TRUE(store.HasKey("User"));
    ASSERT_TRUE(store.Save());

    // While one holds the store, another look at it reads the file as it is.
    PrefStore reopened = PrefStore::ReadOnly(StorePath());
    EXPECT_EQ(reopened.GetString("User"), "second");
    EXPECT_EQ(reopened.GetString("Device", "fallback"), "d");
    EXPECT_FALSE(reopened.HasKey("Gone"));

    // Entries set but not saved do not reach the file.
    reopened.SetString("Unsaved", "x");
    EXPECT_FALSE(PrefStore::ReadOnly(StorePath()).HasKey("Unsaved"));

    // Only the store file (and its lock file) is left behind, readable by its owner alone.
    EXPECT_EQ(FileNames(), std::vector<std::string>{PrefStore::FileName});
    // FileNames leaves the lock file out of its list, so it is looked up by name.
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(PrefStore::FileName) + ".lock")));
    struct stat info {};
    ASSERT_EQ(::stat(StorePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PrefStoreTest, AnyTextSurvivesAsKeyOrValue) {
    // Keys and values are stored by length, so newlines, an empty key, bytes that are not valid
    // UTF-8 and text that imitates an entry and a checksum line must come back unchanged. The long
    // value is exactly at the limit: MaxValueBytes - 3 plus the 3 letters of "end".
    const std::pair<std::string, std::string> entries[] = {
        {"empty", ""},
        {"", "empty key"},
        {"lines", "one\ntwo\r\nthree\n"},
        {"quotes", "\"quoted\" 'single' \\ {\"json\":[1,2]}"},
        {"looks like framing", "3 4\nkey\nvalue\ncrc32 00000000\n"},
        {"key with\nnewline and spaces ", "v"},
        {"utf8", "Größe ✓ 日本語 🙂"},
        {"control", std::string("\x01\x02\x7f\xff\xfe", 5)},
        {"long", std::string(PrefStore::MaxValueBytes - 3, 'x') + "end"},
    };
    {
        // The inner block closes this writer; the Open below asks for the same lock and would
        // otherwise find it taken.
        PrefStore store(StorePath());
        for (const auto& [key, value] : entries) store.SetString(key, value);
        ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    PrefStore reopened;
    EXPECT_TRUE(reopened.Open(StorePath()));
    for (const auto& [key, value] : entries) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        // The fallback tells a lost key from a stored empty value, which would look alike with the
        // default of "".
        EXPECT_EQ(reopened.GetString(key, "missing"), value) << key;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PrefStoreTest, FailedSaveIsReportedAndKeepsTheEntries) {
    std::filesystem::path missingDir = dir / "not-yet";
    // The folder does not exist yet, and constructing the store there is no failure that ends the
    // test; the entry simply waits in memory.
    PrefStore store(missingDir / PrefStore::FileName);
    store.SetString("User", "progress");
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.CountContaining("Preference store not saved"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(log.Contains("progress"));  // values never reach the log
    }
    std::filesystem::create_directory(missingDir);
    // The same object saves the entry it kept, with no new Open, once the folder is there.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefStore::ReadOnly(missingDir / PrefStore::FileName).GetString("User"), "progress");

    LogCapture log;
    // A store that was never opened has no file to save to, and that too is reported as one error.
    EXPECT_FALSE(PrefStore().Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PrefStoreTest, UnreadableFileIsSetAsideWhole) {
    const std::string good = GoodFileBytes();
    std::string flipped = good;
    // Flips a single bit, turning "u" into "U". The lengths still match, so only the checksum can
    // give it away.
    flipped[good.find("user text")] ^= 0x20;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // An empty file counts as damaged, unlike a missing one, which opens without error. The file
    // one byte short lacks nothing but its last newline.
    const Case cases[] = {
        {"garbage", "\x89PNG\r\n not a store at all"},
        {"empty", ""},
        {"torn", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"flipped bit", flipped},
        {"trailing bytes", good + "x"},
        {"json instead", R"({"User":"user text"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that the one name found afterwards must be the file set
        // aside in this round.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        WriteBytes(StorePath(), c.bytes);

        LogCapture log;
        PrefStore store;
        // False reports the damage, but the store keeps its path and lock and can still save,
        // which a locked or unreadable one cannot.
        EXPECT_FALSE(store.Open(StorePath()));
        EXPECT_FALSE(store.HasKey("User"));
        EXPECT_FALSE(store.HasKey("Device"));

        auto names = FileNames();
        // One name means the bad file was moved and not copied. The check has to stop the test on
        // failure, because names[0] is used next.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(IsSetAsideName(names[0])) << names[0];
        EXPECT_EQ(ReadBytes(dir / names[0]), c.bytes);
        // A single error names both the old path and the new one, and must not quote any stored
        // value.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(StorePath().string() + " cannot be read"));
        EXPECT_TRUE(log.Contains((dir / names[0]).string()));
        EXPECT_FALSE(log.Contains("user text"));

        // The store carries on with a fresh file and the set-aside file stays as it was.
        store.SetString("User", "new");
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PrefStore::ReadOnly(StorePath()).GetString("User"), "new");
        EXPECT_EQ(ReadBytes(dir / names[0]), c.bytes);
    }
}

TEST_F(PrefStoreTest, SecondBadFileDoesNotReplaceTheFirst) {
    WriteBytes(StorePath(), "first bad file");
    // The temporary store is gone at the end of the statement, and its lock with it, so the second
    // Open can get in.
    EXPECT_FALSE(PrefStore().Open(StorePath()));
    WriteBytes(StorePath(), "second bad file");
    LogCapture log;
    EXPECT_FALSE(PrefStore().Open(StorePath()));

    auto names = FileNames();
    ASSERT_EQ(names.size(), 2u);
    // Both files may be set aside within the same second and get the same stamp; a counter such as
    // "-2" then keeps the names apart.
    EXPECT_TRUE(IsSetAsideName(names[0]) && IsSetAsideName(names[1])) << names[0] << " " << names[1];
    std::vector<std::string> contents = {ReadBytes(dir / names[0]), ReadBytes(dir / names[1])};
    // Sorted so that the test does not depend on which name holds which content.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad file", "second bad file"}));
    // Capturing began after the first file was handled, so only the second one's error is counted.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
