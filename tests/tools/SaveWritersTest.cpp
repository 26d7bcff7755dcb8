#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "ChildProcess.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// The full counts are long; CI runs a few of each. KV_SAVE_STRESS=full runs the whole of both.
int Count(int quick, int full) {
    const char* mode = std::getenv("KV_SAVE_STRESS");
    return mode && std::string(mode) == "full" ? full : quick;
}

// Writers of one save run by kickvane-save, as a player's scripts would: killed at any moment, or
// two at once. Whatever happens, the store stays whole and every write reported as stored is in it.
class SaveWritersTest : public ::testing::Test {
protected:
    fs::path root, data, store, settings;
    // What was reported as stored: key and value.
    std::map<std::string, std::string> acknowledged;

    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-writers-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        store = data / engine::PrefStore::FileName;
        settings = root / "settings.json";
        std::ofstream(settings) << R"({"gameSecret": "0123456789abcdef0123456789abcdef"})";
    }
    void TearDown() override { fs::remove_all(root); }

    pid_t StartSet(const std::string& key, const std::string& value, const std::string& output) {
        child::Options options;
        options.outputFile = output;
        return child::Start(child::kSaveTool,
                            {"--data-dir", data.string(), "--settings", settings.string(), "set", key, value}, options);
    }
    // A writer that ended by itself with success must have said so, and the other way round.
    void Settle(int exit, const std::string& output, const std::string& key, const std::string& value) {
        const std::string said = child::ReadAll(output);
        const bool stored = said.find("Stored ") != std::string::npos;
        if (exit == 0) {
            EXPECT_TRUE(stored) << said;
            acknowledged[key] = value;
        } else if (exit < 128) {
            EXPECT_FALSE(stored) << said;
            EXPECT_NE(said.find("in use by another program"), std::string::npos) << said;
        }
    }
    // The store reads whole, and holds every acknowledged write.
    void ExpectWholeWithEveryAcknowledgedWrite() {
        engine::Log::SetConsole(false);
        engine::PrefStore reader;
        engine::PrefStore::OpenOptions readOnly;
        readOnly.readOnly = true;
        bool whole = reader.Open(store, readOnly);
        engine::Log::SetConsole(true);
        ASSERT_TRUE(whole) << reader.OpenError();
        for (const auto& [key, value] : acknowledged) EXPECT_EQ(reader.GetString(key, "(lost)"), value) << key;
    }
    std::string ValueFor(int i) const { return "value-" + std::to_string(i) + std::string(i % 97, '#'); }
};

TEST_F(SaveWritersTest, KillsAtAnyMomentLeaveAWholeStoreWithEveryAcknowledgedWrite) {
    const int kills = Count(20, 200);
    std::random_device seedSource;
    const unsigned seed = seedSource();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // From before the program has started to after it has finished.
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    const std::string output = (root / "out.txt").string();
    int killedMidway = 0;
    for (int i = 0; i < kills; ++i) {
        const std::string key = "K" + std::to_string(i);
        pid_t writer = StartSet(key, ValueFor(i), output);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(writer, SIGKILL);
        int exit = child::Wait(writer);
        killedMidway += exit == 128 + SIGKILL;
        Settle(exit, output, key, ValueFor(i));
        ExpectWholeWithEveryAcknowledgedWrite();
        if (HasFatalFailure()) return;
    }
    // A killed writer's temporary is gone once the next writer has opened the store.
    pid_t last = StartSet("Last", "done", output);
    Settle(child::Wait(last), output, "Last", "done");
    ExpectWholeWithEveryAcknowledgedWrite();
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    std::cout << kills << " writers: " << killedMidway << " killed before they ended, " << acknowledged.size() - 1
              << " acknowledged\n";
}

TEST_F(SaveWritersTest, TwoWritersAtOnceNeverLoseAnAcknowledgedWrite) {
    const int rounds = Count(10, 100);
    const std::string outA = (root / "a.txt").string(), outB = (root / "b.txt").string();
    int bothStored = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string keyA = "A" + std::to_string(round), keyB = "B" + std::to_string(round);
        pid_t a = StartSet(keyA, ValueFor(round), outA);
        pid_t b = StartSet(keyB, ValueFor(round + 1), outB);
        int exitA = child::Wait(a), exitB = child::Wait(b);
        Settle(exitA, outA, keyA, ValueFor(round));
        Settle(exitB, outB, keyB, ValueFor(round + 1));
        bothStored += exitA == 0 && exitB == 0;
        ExpectWholeWithEveryAcknowledgedWrite();
        if (HasFatalFailure()) return;
    }
    std::cout << rounds << " pairs of writers: both stored in " << bothStored << "\n";
}

}  // namespace
