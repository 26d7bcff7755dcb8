/*
 * Checks which folder DataDir picks, when it creates it and how it reports failure. The choice
 * depends on an override and on two environment variables, which belong to the whole process, so
 * the fixture saves them and puts them back around each test. Path and Resolve only work out a
 * name, while FilePath and Ensure make the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "StorageTestDir.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/PrefStore.h"

namespace {

using engine::DataDir;

// Puts an environment variable back as it was.
class EnvRestore {
public:
    // Only the pointer to the name is kept, so the name must outlive this object, as a literal
    // does. The value is copied, because a later setenv may overwrite what getenv returned.
    explicit EnvRestore(const char* name) : _name(name) {
        if (const char* value = std::getenv(name)) _value = value;
    }
    ~EnvRestore() {
        if (_value) {
            ::setenv(_name, _value->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    const char* _name;
    // Empty means the variable was not set at all, which is not the same as set to an empty
    // string; the destructor unsets it in that case.
    std::optional<std::string> _value;
};

void SetOrUnset(const char* name, const char* value) {
    if (value) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

// The members are destroyed with the fixture, so the variables come back even when an ASSERT
// leaves a test early.
class DataDirTest : public StorageTestDir {
    EnvRestore _xdg{"XDG_DATA_HOME"};
    EnvRestore _home{"HOME"};
};

TEST_F(DataDirTest, ChoosesOverrideThenXdgThenHome) {
    struct Case {
        const char* overrideDir;
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    };
    // An override wins and is normalised, so /games/kv/../kv2 becomes /games/kv2, and a relative
    // one is resolved against the current directory. An XDG value that is empty, relative or unset
    // is passed over in favour of HOME.
    const Case cases[] = {
        {"/games/kv", "/xdg", "/home/p", "/games/kv"},
        {"/games/kv/../kv2", "/xdg", "/home/p", "/games/kv2"},
        {"", "/xdg", "/home/p", "/xdg/kickvane"},
        {"", "", "/home/p", "/home/p/.local/share/kickvane"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/kickvane"},
        {"", nullptr, "/home/p", "/home/p/.local/share/kickvane"},
        {"rel/dir", nullptr, "/home/p", (std::filesystem::current_path() / "rel/dir").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.overrideDir) + " | " + (c.xdg ? c.xdg : "(unset)"));
        SetOrUnset("XDG_DATA_HOME", c.xdg);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(DataDir(c.overrideDir).Path(), c.expected);
        EXPECT_EQ(DataDir::Resolve(c.overrideDir), c.expected);
    }
}

TEST_F(DataDirTest, CreatesTheFolderWithParentsOnFirstUse) {
    const std::filesystem::path xdg = dir / "share";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    DataDir data;
    EXPECT_FALSE(std::filesystem::exists(data.Path()));  // nothing touched before first use

    std::filesystem::path file = data.FilePath(engine::PrefStore::FileName);
    EXPECT_EQ(file, xdg / "kickvane" / engine::PrefStore::FileName);
    // The parent made on the way has to be as private as the folder itself. The mask drops the
    // file type bits from st_mode.
    for (const auto& made : {xdg, xdg / "kickvane"}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    // Asking again for a folder that is already there counts as success.
    EXPECT_TRUE(data.Ensure());

    engine::PrefStore store(file);
    store.SetString("Device", "d");
    EXPECT_TRUE(store.Save());
}

TEST_F(DataDirTest, ReportsAFolderThatCannotBeMade) {
    WriteBytes(dir / "file", "in the way");
    // One target is itself a regular file and the other has a regular file as its parent. Neither
    // can become a folder, whatever rights the user running the test has.
    for (const auto& target : {dir / "file", dir / "file" / "sub"}) {
        SCOPED_TRACE(target.string());
        engine::LogCapture log;
        DataDir data(target);
        EXPECT_FALSE(data.Ensure());
        // An empty path is how FilePath tells its caller that there is no folder to write in.
        EXPECT_TRUE(data.FilePath("prefs.dat").empty());
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("Cannot create the data directory " + dir.string()));
    }
    EXPECT_EQ(ReadBytes(dir / "file"), "in the way");
}

}  // namespace
