#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "game/data/LocalSave.h"
#include "game/framework/AssetKinds.h"
#include "game/framework/Const.h"
#include "game/framework/Singleton.h"

// A world with an asset loader (knowing the game's asset kinds) over a fresh asset root and a local
// save in a fresh data directory,
// removed afterwards. The quitting flag of the singletons is cleared around each test, since every
// world that shuts down raises it.
class HubTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-hub-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Tromlet::Const::GAME_SECRET = "0409596f72bb8e2fbe0e72386f57cc85";
        Tromlet::Singleton<>::Quitting = false;
        MakeWorld({});
    }
    void TearDown() override {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        std::filesystem::remove_all(root);
    }

    void MakeWorld(engine::WorldOptions options) {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        world = std::make_unique<engine::World>(std::move(options));
        loader = &world->AddSystem<engine::AssetLoader>(*world, root.string());
        Tromlet::RegisterAssetKinds(*loader);
        world->AddSystem<Tromlet::LocalSave>(root / "data");
    }

    // An asset file under the root and its catalogue entry.
    void AddAsset(const std::string& address, const std::string& kind, const std::string& relative,
                  const std::string& bytes) {
        Write(relative, bytes);
        loader->AddEntry(address, kind, relative);
    }

    void Write(const std::string& relative, const std::string& bytes) {
        std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Silence as a WAV file: 8 kHz, mono, 16 bits.
    static std::string SilentWav(double seconds) {
        const uint32_t bytes = static_cast<uint32_t>(seconds * 8000) * 2;
        std::string w = "RIFF";
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        auto u16 = [&](uint16_t v) {
            w += static_cast<char>(v & 0xFF);
            w += static_cast<char>(v >> 8);
        };
        u32(36 + bytes);
        w += "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
        w += "data";
        u32(bytes);
        return w + std::string(bytes, '\0');
    }

    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) world->Frame(dt);
    }

    // Frames until the task is done; the workers finish first so that no frame is wasted.
    template <class T>
    void RunUntilDone(engine::Task<T>& task, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !task.IsDone(); ++i) {
            world->Workers().WaitIdle();
            world->Frame(1.0f / 60);
        }
        ASSERT_TRUE(task.IsDone());
    }

    std::filesystem::path root;
    std::unique_ptr<engine::World> world;
    engine::AssetLoader* loader = nullptr;
};
