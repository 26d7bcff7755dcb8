/*
 * Runs the command line inside the test process and hands back its exit code, printed output and
 * errors, so scenarios can compare whole runs; FileContents() reads the files such runs write.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSystems.h"
#include "app/GameSetup.h"
#include "app/Runner.h"
#include "game/framework/Singleton.h"

namespace scenario {

// The kickvane command line as main() runs it, with the game's systems.
struct CommandLineRun {
    int code;
    std::string lines;  // what the run printed
    std::string errors;
};

inline CommandLineRun RunGameCommandLine(const std::vector<std::string>& args) {
    kickvane::AppHooks hooks;
    hooks.addSystems = [](kickvane::RunContext& context) {
        kickvane::AddEngineSystems(context);
        kickvane::AddGame(context);
    };
    std::ostringstream out, err;
    testing::internal::CaptureStdout();
    int code = kickvane::RunCommandLine(args, hooks, out, err);
    std::string lines = testing::internal::GetCapturedStdout();
    // This static outlives the run, so it is reset for the next one in the same process.
    Tromlet::Singleton<>::Quitting = false;
    return {code, lines, err.str()};
}

inline std::string FileContents(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged for exact comparison; a file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace scenario
