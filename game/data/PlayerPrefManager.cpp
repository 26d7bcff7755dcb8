/*
 * Finds the world's LocalSave, or adds one, and keeps the pointer so that every record call uses
 * the same store.
 */
#include "game/data/PlayerPrefManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Tromlet {

// The first lookup is kept, so a LocalSave with a chosen directory must be in the world before
// this runs.
void PlayerPrefManager::OnCreate() { Storage(); }

LocalSave& PlayerPrefManager::Storage() {
    if (_localSave) return *_localSave;
    engine::World& world = GetWorld();
    _localSave = world.GetSystem<LocalSave>();
    if (!_localSave) {
        engine::Log::Info("No data directory was given; the records are kept in the per-user data directory");
        _localSave = &world.AddSystem<LocalSave>();
    }
    return *_localSave;
}

void PlayerPrefManager::OnQuit() {
    if (_localSave) _localSave->FlushPending();
}

DeviceData PlayerPrefManager::CreateDefaultDevice() {
    DeviceData device;
    device.SetDefault();
    SaveTable(device, true);
    return device;
}

}  // namespace Tromlet
