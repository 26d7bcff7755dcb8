/*
 * Loads the canvas and then the popups under it, keeps a reference to each, and later gives
 * callers those same instances. A build failure is caught and logged where it happens, so the
 * remaining loads still run. It reaches a caller only when that popup is asked for, as a
 * std::logic_error, so the accessors are of use only once loading has got past their popup.
 */
#include "game/popups/PopupManager.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/framework/AddressableManager.h"

namespace Tromlet {

namespace {
void LogBuildFailure(const char* address, const std::exception& e) {
    engine::Log::Error(std::string("The popup asset ") + address + " could not be built: " + e.what());
}
}  // namespace

engine::Task<void> PopupManager::LoadAssetAsync(AddressableManager& addressable) {
    try {
        engine::Task<engine::SceneObject*> canvas = addressable.InstantiateAsync("PopupCanvas", &Owner());
        _canvas = co_await canvas;
    } catch (const std::exception& e) {
        LogBuildFailure("PopupCanvas", e);
    }
    // Each load is awaited before the next starts, which keeps the creation order fixed. Info
    // comes first yet opens on top, because its Show moves it to the last sibling place.
    co_await LoadPopupAsync(addressable, "PopupInfo", _info);
    co_await LoadPopupAsync(addressable, "PopupSelection", _selection);
    co_await LoadPopupAsync(addressable, "PopupNotification", _notification);
    co_await LoadPopupAsync(addressable, "PopupConflict", _conflict);
    co_await LoadPopupAsync(addressable, "PopupConsent", _consent);
    co_await LoadPopupAsync(addressable, "PopupPolicy", _policy);
}

// The coroutine holds `this`, the addressable manager and `field` across the co_await, so all of
// them must outlive the load.
template <class T>
engine::Task<void> PopupManager::LoadPopupAsync(AddressableManager& addressable, const char* address,
                                                engine::Ref<T>& field) {
    // Without a canvas the popups still exist for their callers, though nothing shows them.
    engine::SceneObject* parent = _canvas ? _canvas.Get() : &Owner();
    try {
        engine::Task<T*> popup = addressable.InstantiateAsync<T>(address, parent);
        field = co_await popup;
        if (!field) engine::Log::Error(std::string("The popup asset ") + address + " has no popup component");
    } catch (const std::exception& e) {
        LogBuildFailure(address, e);
    }
}

template <class T>
T& PopupManager::HandOut(const engine::Ref<T>& popup, const char* address) {
    if (!popup) throw std::logic_error(std::string("The popup ") + address + " did not load and cannot be handed out");
    // Settings made before this call are lost. For Info, this call also decides whether the
    // setters that follow act at once or are kept until Show.
    popup->SetDefault();
    return *popup;
}

PopupInfo& PopupManager::Info() { return HandOut(_info, "PopupInfo"); }
PopupSelection& PopupManager::Selection() { return HandOut(_selection, "PopupSelection"); }
PopupNotification& PopupManager::Notification() { return HandOut(_notification, "PopupNotification"); }
PopupConflict& PopupManager::Conflict() { return HandOut(_conflict, "PopupConflict"); }
PopupConsent& PopupManager::Consent() { return HandOut(_consent, "PopupConsent"); }

PopupPolicy& PopupManager::Policy() {
    if (!_policy) throw std::logic_error("The popup PopupPolicy did not load and cannot be handed out");
    return *_policy;
}

}  // namespace Tromlet
