/*
 * Keeps the first instance across scene loads and ends the process on Android when that one is
 * destroyed.
 */
#include "game/framework/IapApplicationQuitTempFix.h"

#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"

namespace Tromlet {

void IapApplicationQuitTempFix::OnCreate() {
    if (!Instance) {
        Instance = this;
        _isInstance = true;
        Owner().KeepAcrossLoads();
    } else if (Instance.Get() != this) {
        // This one's flag stays false, so its destruction does not end the process.
        Owner().Destroy();
    }
}

void IapApplicationQuitTempFix::OnDestroyed() {
    if (_isInstance && engine::CurrentPlatform() == engine::Platform::Android) std::_Exit(0);
}

}  // namespace Tromlet
