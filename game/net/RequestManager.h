#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"

namespace Tromlet {

class AddressableManager;

// The game server's request client. For now it holds its two loading indicators, which the hub
// sets up at start-up; sending requests comes with the request client itself.
class RequestManager : public engine::Component {
public:
    // Instantiates the small loading indicator "LoadingBack" under the client's object, hidden.
    engine::Task<void> LoadAssetAsync(AddressableManager& addressable);
    // The full-screen indicator, handed over by the hub at the end of start-up.
    void SetFrontLoading(engine::SceneObject* loading) { _frontLoading = loading; }

    engine::SceneObject* BackLoading() const { return _backLoading.Get(); }
    engine::SceneObject* FrontLoading() const { return _frontLoading.Get(); }

private:
    engine::Ref<engine::SceneObject> _backLoading;
    engine::Ref<engine::SceneObject> _frontLoading;
};

}  // namespace Tromlet
