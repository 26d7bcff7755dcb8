#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "game/framework/Singleton.h"

namespace Tromlet {

class AddressableManager;
class SceneManager;
class PopupManager;
class RequestManager;
class PlayerPrefManager;
class LoginManager;
class AudioManager;
class TutorialManager;
class AdsManager;
class WorkerManager;

// The service hub: at creation it adds the game's managers to its own object, which outlives
// every scene, and at start-up it loads their assets in a fixed order.
class Manager : public Singleton<Manager> {
public:
    engine::Ref<AddressableManager> Addressable;
    engine::Ref<SceneManager> Scene;
    engine::Ref<PopupManager> Popup;
    engine::Ref<RequestManager> Request;
    engine::Ref<PlayerPrefManager> PlayerPref;
    engine::Ref<LoginManager> Login;
    engine::Ref<AudioManager> Audio;
    engine::Ref<TutorialManager> Tutorial;
    engine::Ref<AdsManager> Ads;
    engine::Ref<WorkerManager> Worker;

    // The full-screen loading indicator, made by LoadAssetsAsync and hidden until someone shows it.
    engine::Ref<engine::SceneObject> FrontLoading;

    // Loads the managers' assets, each step after the last; true when all are done. Run once, by
    // the splash screen. A failing step fails the task and the later steps do not run.
    engine::Task<bool> LoadAssetsAsync();

protected:
    void OnAwake() override;
};

}  // namespace Tromlet
