/*
 * Exercises engine::WriteFileAtomically and engine::ReadFileUpTo on real files, links, folders,
 * devices and pipes in the test's own directory. Regular files must be replaced whole, while
 * devices and pipes are written in place and stay what they were. The pipe tests depend on which
 * end is open at the time of each call, so their order matters. The last test lets several threads
 * write one path at once.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "StorageTestDir.h"
#include "engine/core/FileReader.h"
#include "engine/core/FileWriter.h"

namespace {

namespace fs = std::filesystem;

class FileWriterTest : public StorageTestDir {};

TEST_F(FileWriterTest, ReplacesOnlyARegularFileOrNothingAndRefusesLinksAndFolders) {
    std::string error;
    // Nothing there yet, then a regular file: both replaced whole, no temporary left behind.
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "a.txt", "first", error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "a.txt", "second", error)) << error;
    EXPECT_EQ(ReadBytes(dir / "a.txt"), "second");
    EXPECT_EQ(FileNames(), std::vector<std::string>{"a.txt"});

    // A symbolic link is refused, to a file or to nowhere, and what it points at is untouched.
    fs::create_symlink(dir / "a.txt", dir / "link");
    fs::create_symlink(dir / "missing", dir / "dangling");
    fs::create_directory(dir / "folder");
    for (const char* name : {"link", "dangling", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::WriteFileAtomically(dir / name, "over", error));
        EXPECT_NE(error.find("never replaced"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(ReadBytes(dir / "a.txt"), "second");
}

TEST_F(FileWriterTest, WritesThroughDevicesAndPipesInPlace) {
    std::string error;
    EXPECT_TRUE(engine::WriteFileAtomically("/dev/null", "gone", error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    // Had the path been replaced like a regular file, it would no longer be a character device.
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Nobody reads: refused at once instead of waiting for ever.
    EXPECT_FALSE(engine::WriteFileAtomically(pipe, "lost", error));
    EXPECT_NE(error.find("nothing reads from"), std::string::npos) << error;

    // O_NONBLOCK lets this open return with no writer present; without it the test would hang
    // here, since the write comes later on the same thread.
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(engine::WriteFileAtomically(pipe, "through", error)) << error;
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// A pipe in place of a file the player named is read from its writer, and one with no writer
// fails after the wait instead of holding the start.
TEST_F(FileWriterTest, ReadingAPipeWaitsOnlyAShortWhileForItsWriter) {
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string text, error;
    EXPECT_EQ(engine::ReadFileUpTo(pipe, 100, text, error, 0.2), engine::FileReadResult::Failed);
    EXPECT_NE(error.find("a pipe that nothing wrote to"), std::string::npos) << error;

    // The writer comes later than the reader and writes in two parts.
    std::thread writer([&pipe] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // This open blocks until the pipe has a reader, so the thread works whichever side arrives
        // first.
        int fd = ::open(pipe.c_str(), O_WRONLY);
        if (fd < 0) return;
        (void)!::write(fd, "half ", 5);
        // During this pause the pipe is empty but still has a writer. The reader must carry on
        // until the close, or it would return only the first part.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        (void)!::write(fd, "and half", 8);
        ::close(fd);
    });
    // A failure here must not leave the test early: destroying a thread that was not joined ends
    // the whole program.
    EXPECT_EQ(engine::ReadFileUpTo(pipe, 100, text, error, 5), engine::FileReadResult::Read) << error;
    writer.join();
    EXPECT_EQ(text, "half and half");

    // One byte over the limit of 100 used below.
    ASSERT_TRUE(engine::WriteFileAtomically(dir / "long.txt", std::string(101, 'x'), error)) << error;
    EXPECT_EQ(engine::ReadFileUpTo(dir / "long.txt", 100, text, error), engine::FileReadResult::TooLarge);
    EXPECT_EQ(engine::ReadFileUpTo(dir / "missing.txt", 100, text, error), engine::FileReadResult::Failed);
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(FileWriterTest, WritersOfOnePathAtOnceEachLeaveAWholeFile) {
    const fs::path path = dir / "shared.txt";
    std::vector<std::thread> writers;
    std::vector<std::string> contents;
    // Each text has its own letter and length, from 10000 of 'a' to 10007 of 'h', so a mixed or
    // cut file matches none of them.
    for (int i = 0; i < 8; ++i) contents.push_back(std::string(10000 + i, static_cast<char>('a' + i)));
    std::atomic<int> failures{0};
    for (int i = 0; i < 8; ++i) {
        // The index is copied because the loop changes it; the rest is shared by reference and
        // outlives the threads, which are joined below.
        writers.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                std::string error;
                if (!engine::WriteFileAtomically(path, contents[i], error)) ++failures;
            }
        });
    }
    for (auto& w : writers) w.join();
    EXPECT_EQ(failures, 0);
    // Which writer finishes last is open, so any one of the eight texts will do.
    EXPECT_NE(std::find(contents.begin(), contents.end(), ReadBytes(path)), contents.end());
    EXPECT_EQ(FileNames(), std::vector<std::string>{"shared.txt"});
}

}  // namespace
