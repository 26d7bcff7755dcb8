/*
 * SetUp creates the directory and records XDG_CONFIG_HOME and HOME, so a test may change both
 * freely, and TearDown replays that record before it deletes the tree.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// A fresh directory per test, removed afterwards, with the environment variables a test changes
// put back as they were.
class PlatformTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-platform-XXXXXX";
        // mkdtemp replaces the six X characters in place, so the pattern holds the real path
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Remember("XDG_CONFIG_HOME");
        Remember("HOME");
    }
    void TearDown() override {
        for (const auto& [name, value] : _saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        std::filesystem::remove_all(dir);
    }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path dir;

private:
    void Remember(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        // An empty optional marks a variable that was not set, which TearDown must unset rather
        // than set to an empty string.
        _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};
