#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "StorageTestDir.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

namespace {

using engine::PrefStore;

constexpr int MaxKeys = 40;

std::string Key(int i) { return "k" + std::to_string(i); }

// Each generation writes its number into every value, with a length that changes from one
// generation to the next so that a torn file would show.
std::string Value(long generation, int i) {
    return std::to_string(generation) + ":" + std::string(static_cast<size_t>(500 + (generation * 37 + i) % 3000), 'v');
}

int KeyCount(long generation) { return 1 + static_cast<int>(generation % MaxKeys); }

// Runs in the child until it is killed: carries on from the stored generation and saves each next
// one as fast as it can.
[[noreturn]] void SaveForever(const std::filesystem::path& path) {
    engine::Log::SetConsole(false);
    PrefStore store(path);
    long generation = std::stol(store.GetString("gen", "-1")) + 1;
    for (;; ++generation) {
        int count = KeyCount(generation);
        for (int i = count; i < MaxKeys; ++i) store.DeleteKey(Key(i));
        for (int i = 0; i < count; ++i) store.SetString(Key(i), Value(generation, i));
        store.SetString("gen", std::to_string(generation));
        if (!store.Save()) ::_exit(2);
    }
}

// The stored generation, or -1 before the first save.
long StoredGeneration(const std::filesystem::path& path) {
    engine::Log::SetConsole(false);
    // A look past the lock the child holds while it saves.
    PrefStore store = PrefStore::ReadOnly(path);
    engine::Log::SetConsole(true);
    return std::stol(store.GetString("gen", "-1"));
}

class PrefStoreKillTest : public StorageTestDir {};

TEST_F(PrefStoreKillTest, KillAtAnyMomentLeavesAWholeSavedState) {
    const std::filesystem::path path = dir / PrefStore::FileName;
    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(200, 8000);

    long lastGeneration = -1;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(path);
        // Let the child finish at least one save first, however busy the machine, so every kill
        // lands among saves in progress; a slow machine only makes the rounds longer.
        for (int wait = 0; wait < 20000 && StoredGeneration(path) <= lastGeneration; ++wait) ::usleep(250);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        engine::LogCapture log;
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        if (!store.HasKey("gen")) {
            // Killed before its first save completed: nothing at all may be there.
            ASSERT_EQ(lastGeneration, -1);
            ASSERT_FALSE(store.HasKey(Key(0)));
            continue;
        }
        long generation = std::stol(store.GetString("gen"));
        ASSERT_GE(generation, lastGeneration);
        int count = KeyCount(generation);
        for (int i = 0; i < MaxKeys; ++i) {
            if (i < count) {
                ASSERT_EQ(store.GetString(Key(i)), Value(generation, i)) << Key(i);
            } else {
                ASSERT_FALSE(store.HasKey(Key(i))) << Key(i);
            }
        }
        lastGeneration = generation;
    }
    // Every round saw at least one new save before its kill.
    EXPECT_GE(lastGeneration, 39);
    for (const auto& name : FileNames()) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
}

}  // namespace
