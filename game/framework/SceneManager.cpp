/*
 * Changes scenes in a routine that runs over several frames. ChangeScene looks up the loading
 * flag, stores the callback and starts ChangeRoutine, which holds back the activation of the
 * loaded scene until its conditions are met. LoadAssetAsync has to finish before the first change.
 * The callback and the timer are kept once per manager, not per change.
 */
#include "game/framework/SceneManager.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/LoadingHold.h"
#include "game/framework/Manager.h"
#include "game/framework/Util.h"
#include "game/services/AudioManager.h"

namespace Tromlet {

// The scene index is cast straight to the enum and back again when loading, so the values of
// Enum::Scene must match the build indices.
void SceneManager::OnCreate() { _currentScene = static_cast<Enum::Scene>(GetWorld().ActiveScene().BuildIndex()); }

engine::Task<void> SceneManager::LoadAssetAsync(AddressableManager& addressable) {
    engine::Task<std::shared_ptr<SceneData>> load = addressable.LoadAssetAsync<SceneData>("SceneData");
    _sceneData = co_await load;
}

void SceneManager::ChangeScene(Enum::Scene nextScene, std::function<void()> callback) {
    if (!_sceneData) throw std::logic_error("the scene table is not loaded");
    bool showLoading = _sceneData->Dictionary.at(nextScene);
    _callback = std::move(callback);
    StartRoutine(ChangeRoutine(nextScene, showLoading), "ChangeRoutine");
}

void SceneManager::PauseMusic() {
    // The new scene's own start plays the music again.
    engine::AudioPlayer* music = Manager::GetInstance()->Audio->GetAudioSource(Enum::Sound::MainBGM);
    if (music->IsPlaying()) music->Pause();
}

engine::Routine SceneManager::ChangeRoutine(Enum::Scene nextScene, bool showLoading) {
    PauseMusic();
    if (showLoading) LoadingHold::Set(_loadingObject.Get(), LoadingHold::Owner::Scene, true);
    // One frame passes before the load begins, so the indicator can appear first.
    co_await engine::NextFrame();

    engine::World& world = GetWorld();
    auto load = world.LoadSceneInBackground(static_cast<int>(nextScene), false);
    for (;;) {
        if (load->IsDone()) {
            // Set before the callback runs, so that CurrentScene() already names the new scene
            // there.
            _currentScene = nextScene;
            if (showLoading) LoadingHold::Set(_loadingObject.Get(), LoadingHold::Owner::Scene, false);
            Util::ExecuteCallback(_callback);
            co_return;
        }
        // With a minimum of 2, a load that is ready after 0.5 seconds is held until the timer
        // reaches 2; without the indicator it may activate as soon as it is ready.
        _timer += world.GetTime().DeltaTime();
        // A held-back load waits at 0.9 for its activation.
        if (load->Progress() >= 0.9f && (_timer >= _sceneData->LoadingTimeMin || !showLoading)) {
            _timer = 0;
            load->AllowActivation(true);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Tromlet
