#pragma once
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "game/data/LocalSave.h"
#include "game/scenes/GameScenes.h"

// What the scenarios share: the game as the app starts it, headless, on a data directory of its own.
namespace scenario {

// A fresh data directory under the test's temporary folder, removed with the object.
class TempDataDir {
public:
    explicit TempDataDir(const std::string& prefix) {
        std::string pattern = ::testing::TempDir() + prefix + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data directory");
        _path = pattern;
    }
    ~TempDataDir() { std::filesystem::remove_all(_path); }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Silent, recording audio and the local save in dataDir; returns the recording.
inline engine::SilentBackend& AddSilentGameSystems(engine::World& world, const std::filesystem::path& dataDir) {
    auto* silent = world.AddSystem<engine::AudioSystem>(world, std::make_unique<engine::SilentBackend>())
                       .BackendAs<engine::SilentBackend>();
    world.AddSystem<Tromlet::LocalSave>(dataDir);
    return *silent;
}

// The game's scenes and templates, with the committed default settings.
inline void RegisterGameWithDefaults(engine::World& world) {
    Tromlet::RegisterGame(world,
                          engine::Settings::LoadFile(std::filesystem::path(KV_ASSET_DIR) / "settings.default.json"));
}

inline std::vector<std::string> ErrorLines(const engine::LogCapture& log) {
    std::vector<std::string> errors;
    for (auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    return errors;
}

}  // namespace scenario
