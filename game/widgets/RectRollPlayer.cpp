/*
 * Maps each yes/no request to one of two animator trigger names and sends it through Fire.
 */
#include "game/widgets/RectRollPlayer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

void RectRollPlayer::SetActive(bool isActive) { Fire(isActive ? "SetActive" : "SetDeactive"); }

void RectRollPlayer::PlayEnter(bool fromLeft) { Fire(fromLeft ? "EnterFromLeft" : "EnterFromRight"); }

void RectRollPlayer::PlayExit(bool toLeft) { Fire(toLeft ? "ExitToLeft" : "ExitToRight"); }

void RectRollPlayer::Fire(const char* trigger) {
    // Without an animator the request is logged and dropped; it is not kept for an animator
    // assigned later.
    if (!Animator) {
        engine::Log::Warning("RectRollPlayer on " + Owner().Path() + " has no animator for " + trigger);
        return;
    }
    Animator->SetTrigger(trigger);
}

}  // namespace Tromlet
