#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "game/popups/PopupConflict.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupNotification.h"
#include "game/popups/PopupPolicy.h"
#include "game/popups/PopupSelection.h"

namespace Tromlet {

class AddressableManager;

// Creates the five general popups and the privacy-policy popup once and hands them out, each
// reset to its defaults; callers chain setters and end with Show(). The Info popup asked for while it is open is not reset: the
// new message waits behind the open one (see PopupInfo).
class PopupManager : public engine::Component {
public:
    // The canvas under the hub's object, then the popups under the canvas, the policy last so that
    // it opens over the consent question that links to it. A popup that does not
    // build is logged and stays empty; the task still completes.
    engine::Task<void> LoadAssetAsync(AddressableManager& addressable);

    // Each throws std::logic_error when its popup did not load.
    PopupInfo& Info();
    PopupSelection& Selection();
    PopupNotification& Notification();
    PopupConflict& Conflict();
    PopupConsent& Consent();
    // The policy has nothing to reset: each Show fetches the text anew.
    PopupPolicy& Policy();

    engine::SceneObject* Canvas() const { return _canvas.Get(); }
    // Without a hand-out, which would reset the popup: whether it loaded, and whether it is open.
    bool HasInfo() const { return static_cast<bool>(_info); }
    bool IsInfoOpen() const { return _info && _info->IsPopupActive(); }
    bool HasPolicy() const { return static_cast<bool>(_policy); }

private:
    template <class T>
    engine::Task<void> LoadPopupAsync(AddressableManager& addressable, const char* address, engine::Ref<T>& field);
    template <class T>
    static T& HandOut(const engine::Ref<T>& popup, const char* address);

    engine::Ref<engine::SceneObject> _canvas;
    engine::Ref<PopupInfo> _info;
    engine::Ref<PopupSelection> _selection;
    engine::Ref<PopupNotification> _notification;
    engine::Ref<PopupConflict> _conflict;
    engine::Ref<PopupConsent> _consent;
    engine::Ref<PopupPolicy> _policy;
};

}  // namespace Tromlet
