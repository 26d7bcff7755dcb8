/*
 * Builds the service hub in two phases. OnAwake adds the managers to the hub's object;
 * LoadAssetsAsync, which relies on those references, then creates the loading indicator, loads the
 * scene, popup, request and audio assets one after another and initializes the ads. Only at the
 * end do the scene and request managers receive the indicator.
 */
#include "game/framework/Manager.h"

#include "game/data/PlayerPrefManager.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/SceneManager.h"
#include "game/framework/WorkerManager.h"
#include "game/net/LoginManager.h"
#include "game/net/RequestManager.h"
#include "game/popups/PopupManager.h"
#include "game/services/AudioManager.h"
#include "game/services/AdsManager.h"
#include "game/tutorial/TutorialManager.h"

namespace Tromlet {

void Manager::OnAwake() {
    // Each manager's own creation code runs as it is added, before the next one.
    engine::SceneObject& hub = Owner();
    // While a manager's creation code runs, the hub's references to it and to those added below it
    // are not yet set, so moving a line changes what that code can reach.
    Addressable = &hub.Add<AddressableManager>();
    Scene = &hub.Add<SceneManager>();
    Popup = &hub.Add<PopupManager>();
    Request = &hub.Add<RequestManager>();
    PlayerPref = &hub.Add<PlayerPrefManager>();
    Login = &hub.Add<LoginManager>();
    Audio = &hub.Add<AudioManager>();
    Tutorial = &hub.Add<TutorialManager>();
    Ads = &hub.Add<AdsManager>();
    Worker = &hub.Add<WorkerManager>();
}

engine::Task<bool> Manager::LoadAssetsAsync() {
    // Made under the hub's own object, so that it lasts across scenes along with it.
    engine::Task<engine::SceneObject*> front = Addressable->InstantiateAsync("LoadingFront", &Owner());
    engine::SceneObject* loading = co_await front;
    FrontLoading = loading;
    loading->SetActive(false);

    engine::Task<void> scene = Scene->LoadAssetAsync(*Addressable);
    co_await scene;
    engine::Task<void> popup = Popup->LoadAssetAsync(*Addressable);
    co_await popup;
    engine::Task<void> request = Request->LoadAssetAsync(*Addressable);
    co_await request;
    engine::Task<void> audio = Audio->LoadAssetAsync(*Addressable);
    co_await audio;
    Ads->Initialize();

    Scene->SetLoadingObject(FrontLoading.Get());
    Request->SetFrontLoading(FrontLoading.Get());
    co_return true;
}

}  // namespace Tromlet
