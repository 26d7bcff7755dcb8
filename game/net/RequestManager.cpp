#include "game/net/RequestManager.h"

#include "game/framework/AddressableManager.h"

namespace Tromlet {

engine::Task<void> RequestManager::LoadAssetAsync(AddressableManager& addressable) {
    engine::Task<engine::SceneObject*> make = addressable.InstantiateAsync("LoadingBack", &Owner());
    engine::SceneObject* loading = co_await make;
    loading->SetActive(false);
    _backLoading = loading;
}

}  // namespace Tromlet
