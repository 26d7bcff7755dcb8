#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips what its object and children draw to its rectangle on the screen, and hides from the
// pointer whatever of them lies outside it (a scroll view's viewport).
class RectMask : public Component {
protected:
    void OnAttached() override;
};

}  // namespace engine
