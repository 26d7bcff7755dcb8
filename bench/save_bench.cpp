// What storing the player record costs the frame that asks for it: the save store's SaveTable with
// and without writing the store to disk, and reading the record back at login. The target is
// under 5 ms for a save written at once.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/data/DeviceData.h"
#include "game/data/LocalSave.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/UserData.h"
#include "game/framework/Const.h"

namespace {

// A world with the save store on a fresh data directory, removed afterwards.
class SaveFixture {
public:
    SaveFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-save-bench-XXXXXX").string();
        _dir = ::mkdtemp(pattern.data());
        Tromlet::Const::GAME_SECRET = "0409596f72bb8e2fbe0e72386f57cc85";
        _world.AddSystem<Tromlet::LocalSave>(_dir);
        prefs = &_world.CreateObject("Manager").Add<Tromlet::PlayerPrefManager>();
        Tromlet::DeviceData device;
        device.SetDefault();
        prefs->SaveTable(device, true);
    }
    ~SaveFixture() { std::filesystem::remove_all(_dir); }

    // A player some way into the game: the shop catalogue's 8 balls, 2 pitches and 5 trails.
    static Tromlet::UserData Player() {
        Tromlet::UserData user("player@example.com", {8, 2, 5, {}});
        user.TutorialStatus = 1;
        user.PlayTime = 140;
        user.TotalDollar = 123456;
        user.TotalGoalScored = 812;
        user.Dribble = 2048;
        user.HitGoalGate = 97;
        user.IsBallUnlock = {true, true, true, false, true, false, false, true};
        return user;
    }

    Tromlet::PlayerPrefManager* prefs = nullptr;

private:
    std::filesystem::path _dir;
    engine::World _world;
};

void BM_SaveTableUser(benchmark::State& state) {
    const bool isSave = state.range(0) != 0;
    SaveFixture fixture;
    const Tromlet::UserData user = SaveFixture::Player();
    for (auto _ : state) {
        if (!fixture.prefs->SaveTable(user, isSave)) state.SkipWithError("the store could not be written");
    }
    state.SetLabel(isSave ? "written at once" : "kept in memory");
}
BENCHMARK(BM_SaveTableUser)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTableUser(benchmark::State& state) {
    SaveFixture fixture;
    fixture.prefs->SaveTable(SaveFixture::Player(), true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.prefs->LoadTable<Tromlet::UserData>());
    }
}
BENCHMARK(BM_LoadTableUser)->Unit(benchmark::kMillisecond);

}  // namespace
