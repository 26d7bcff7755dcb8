/*
 * Base for fixtures that need files. An overriding SetUp calls this one first, because it fills
 * dir and the game secret; an overriding TearDown calls this one last, after releasing what uses
 * the directory.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/framework/Const.h"

// A fresh directory per test, removed afterwards, and the development pass phrase loaded.
class DataTestDir : public ::testing::Test {
protected:
    static constexpr const char* kPassPhrase = "046235ad11e761698d7300c2bb6af2c5";

    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-data-XXXXXX";
        // mkdtemp replaces the six X characters in place, so pattern then holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Tromlet::Const::GAME_SECRET = kPassPhrase;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;
};
