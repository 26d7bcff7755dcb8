/*
 * Checks what happens when several PrefStore objects, in one process or two, meet on the same
 * path. A store opened for writing holds a lock until it is closed or its process ends, and a
 * second writer waits for a limited time. ReadOnly looks past the lock and changes nothing on
 * disk. The later tests cover what a writer may clean up, when a bad store is left in place and
 * the size limit on values.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StorageTestDir.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefFileFormat.h"
#include "engine/storage/PrefStore.h"

namespace {

using engine::LogCapture;
using engine::PrefStore;

class PrefStoreLockTest : public StorageTestDir {
protected:
    std::filesystem::path StorePath() const { return dir / PrefStore::FileName; }
    static PrefStore::OpenOptions Wait(double seconds) {
        PrefStore::OpenOptions options;
        options.lockWaitSeconds = seconds;
        return options;
    }
};

TEST_F(PrefStoreLockTest, ASecondWriterWaitsThenFailsAndSavesNothing) {
    // This store stays open, and so keeps the lock, until the Close further down.
    PrefStore game(StorePath());
    game.SetString("User", "playing");
    ASSERT_TRUE(game.Save());

    LogCapture log;
    PrefStore second;
    EXPECT_FALSE(second.Open(StorePath(), Wait(0.05)));
    EXPECT_EQ(second.LastOpen(), PrefStore::OpenResult::Locked);
    EXPECT_NE(second.OpenError().find("in use by another program"), std::string::npos);
    second.SetString("User", "intruder");
    // Opening failed, so saving has to fail as well; otherwise the value set here would overwrite
    // the one from the store that holds the lock.
    EXPECT_FALSE(second.Save());
    EXPECT_EQ(PrefStore::ReadOnly(StorePath()).GetString("User"), "playing");

    // Once the first has closed, the next writer gets in.
    game.Close();
    PrefStore third;
    EXPECT_TRUE(third.Open(StorePath(), Wait(0.05)));
    EXPECT_EQ(third.GetString("User"), "playing");
}

TEST_F(PrefStoreLockTest, AWriterWaitsForOneThatFinishesSoon) {
    // The pipe carries one byte from the child once it has the store open, so the parent does not
    // try the lock too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program holds the store for a moment, then ends.
        engine::Log::SetConsole(false);
        // The child leaves through _exit, which runs no destructors, so the end of the process is
        // what frees the lock. It holds on for 0.2 s, well within the 5 s the parent is ready to
        // wait.
        PrefStore holder(StorePath());
        holder.SetString("Child", "in");
        bool saved = holder.Save();
        (void)!::write(ready[1], "x", 1);
        ::usleep(200000);
        ::_exit(saved ? 0 : 1);
    }
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    PrefStore waiting;
    EXPECT_TRUE(waiting.Open(StorePath(), Wait(5.0))) << waiting.OpenError();
    EXPECT_EQ(waiting.GetString("Child"), "in");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(PrefStoreLockTest, LeftoverTemporariesGoAtTheNextWritersOpenOnly) {
    engine::PrefEntries entries{{"User", "kept"}};
    // The file is written straight from the encoder, so no writer has opened the store before the
    // leftovers are in place.
    WriteBytes(StorePath(), engine::EncodePrefFile(entries));
    WriteBytes(dir / "prefs.dat.tmp-4242-0-1-0", "half written");
    WriteBytes(dir / "prefs.dat.tmp", "from an older build");
    WriteBytes(dir / "other.tmp-1", "not ours");

    EXPECT_EQ(PrefStore::ReadOnly(StorePath()).GetString("User"), "kept");
    EXPECT_EQ(FileNames().size(), 4u);  // a reader changes nothing

    PrefStore writer(StorePath());
    EXPECT_EQ(writer.GetString("User"), "kept");
    // Both names that begin with the store's own "prefs.dat.tmp" are gone, with or without a
    // suffix, while another file's temporary stays.
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"other.tmp-1", PrefStore::FileName}));
}

TEST_F(PrefStoreLockTest, ReadingOnlyNeverMovesADamagedFileAndAnUnreadableOneIsNeverSetAside) {
    WriteBytes(StorePath(), "damaged bytes");
    {
        LogCapture log;
        PrefStore reader = PrefStore::ReadOnly(StorePath());
        // Damaged means the bytes could be read but make no valid store. A writer would move such
        // a file aside; a reader must not.
        EXPECT_EQ(reader.LastOpen(), PrefStore::OpenResult::Damaged);
        EXPECT_FALSE(reader.Save());
    }
    EXPECT_EQ(FileNames(), std::vector<std::string>{PrefStore::FileName});
    EXPECT_EQ(ReadBytes(StorePath()), "damaged bytes");

    // A store that cannot be read at all (here a folder in its place) is left where it is, and
    // nothing is saved over it.
    std::filesystem::remove(StorePath());
    std::filesystem::create_directory(StorePath());
    LogCapture log;
    PrefStore writer;
    EXPECT_FALSE(writer.Open(StorePath()));
    // Unlike a damaged file, one that cannot be read may still hold good data, so the writer
    // neither moves it nor saves over it.
    EXPECT_EQ(writer.LastOpen(), PrefStore::OpenResult::Unreadable);
    writer.SetString("User", "new");
    EXPECT_FALSE(writer.Save());
    EXPECT_TRUE(std::filesystem::is_directory(StorePath()));
    EXPECT_EQ(FileNames(), std::vector<std::string>{PrefStore::FileName});
}

TEST_F(PrefStoreLockTest, AValueOverTheLimitIsRefusedAndChangesNothing) {
    PrefStore store(StorePath());
    ASSERT_TRUE(store.SetString("User", "small"));
    LogCapture log;
    // One byte over the limit of 1048576. The log check below spells that number out, so it has to
    // change along with MaxValueBytes.
    EXPECT_FALSE(store.SetString("User", std::string(PrefStore::MaxValueBytes + 1, 'x')));
    EXPECT_EQ(store.GetString("User"), "small");
    EXPECT_TRUE(log.Contains("more than the 1048576"));
}

}  // namespace
