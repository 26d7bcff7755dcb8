/*
 * Watches the source's z each frame and, when it leaps forward, shows the copy at the spot it
 * left. The copy then fades by how far the camera has moved since, or goes when its time is up.
 */
#include "game/gameplay/StandIn.h"

#include <algorithm>

#include "engine/core/Alpha.h"
#include "engine/core/World.h"

namespace Tromlet {

void StandIn::OnFirstFrame() {
    if (Source) _last = Source->GetTransform().Position();
    if (!Copy) return;
    for (engine::Component* component : Copy->GetAllInChildren<engine::Component>(true))
        if (auto* picture = dynamic_cast<engine::AlphaTarget*>(component))
            _pictures.emplace_back(engine::Ref<engine::Component>(component), picture->Alpha());
    Copy->SetActive(false);
}

void StandIn::OnAfterFrame() {
    if (!Source || !Copy) return;
    engine::Vec3 now = Source->GetTransform().Position();
    float cameraZ = Camera ? Camera->GetTransform().Position().z : 0;
    if (now.z - _last.z > Jump) {
        // _last is still the previous frame's position here, because it is updated at the end of
        // the method.
        Copy->GetTransform().SetPosition(_last);
        Copy->SetActive(true);
        SetAlpha(1);
        _cameraAtJump = cameraZ;
        _shownFor = 0;
    } else if (Shown()) {
        float followed = cameraZ - _cameraAtJump;
        _shownFor += GetWorld().GetTime().DeltaTime();
        if (followed >= GoneAt || _shownFor >= Longest) {
            Copy->SetActive(false);
        } else {
            // With the default distances it is opaque up to 1.8 followed; at 2.7 it is (3.6 - 2.7)
            // / 1.8 = 0.5, which halves each picture's own opacity.
            SetAlpha(std::clamp((GoneAt - followed) / (GoneAt - FadeFrom), 0.0f, 1.0f));
        }
    }
    _last = now;
}

void StandIn::SetAlpha(float alpha) {
    for (auto& [component, own] : _pictures)
        if (auto* picture = dynamic_cast<engine::AlphaTarget*>(component.Get())) picture->SetAlpha(alpha * own);
}

}  // namespace Tromlet
