#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tromlet {

// Relays show, hide and the sideways entries and exits of a panel to its animator's triggers.
class RectRollPlayer : public engine::Component {
public:
    engine::Ref<engine::Animator> Animator;

    void SetActive(bool isActive);
    void PlayEnter(bool fromLeft);
    void PlayExit(bool toLeft);

private:
    void Fire(const char* trigger);
};

}  // namespace Tromlet
