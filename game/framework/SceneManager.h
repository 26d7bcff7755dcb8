#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "game/framework/Enum.h"
#include "game/framework/SceneData.h"

namespace Tromlet {

class AddressableManager;

// Changes scenes behind the full-screen loading indicator: pauses the music, shows the indicator,
// loads the next scene in the background, keeps the indicator up for the table's minimum time,
// then lets the new scene replace the old one and calls the caller back.
class SceneManager : public engine::Component {
public:
    // Loads the scene table "SceneData".
    engine::Task<void> LoadAssetAsync(AddressableManager& addressable);
    void SetLoadingObject(engine::SceneObject* loading) { _loadingObject = loading; }
    engine::SceneObject* LoadingObject() const { return _loadingObject.Get(); }

    // Starts a change to nextScene; callback runs once the new scene is active. Throws
    // std::out_of_range, before anything changes, for a scene the table does not list.
    void ChangeScene(Enum::Scene nextScene, std::function<void()> callback);

    Enum::Scene CurrentScene() const { return _currentScene; }
    const SceneData* Table() const { return _sceneData.get(); }

protected:
    void OnCreate() override;

private:
    engine::Routine ChangeRoutine(Enum::Scene nextScene, bool showLoading);
    void PauseMusic();

    std::shared_ptr<SceneData> _sceneData;
    engine::Ref<engine::SceneObject> _loadingObject;
    Enum::Scene _currentScene = Enum::Scene::Splash;
    std::function<void()> _callback;
    // Seconds since the scene load started, counted during a change.
    float _timer = 0;
};

}  // namespace Tromlet
