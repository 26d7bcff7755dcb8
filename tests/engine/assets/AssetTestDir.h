#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/World.h"

// A fresh asset root per test, removed afterwards, with a world to run the loads in.
class AssetTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-assets-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void Write(const std::string& relative, const std::string& bytes) {
        std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Frames until the task is done; the workers are let finish first so that no frame is wasted.
    template <class T>
    void RunUntilDone(engine::Task<T>& task, int maxFrames = 200) {
        for (int i = 0; i < maxFrames && !task.IsDone(); ++i) {
            world.Workers().WaitIdle();
            world.Frame(1.0f / 60);
        }
        ASSERT_TRUE(task.IsDone());
    }

    std::filesystem::path root;
    engine::World world;
};
