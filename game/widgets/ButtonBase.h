#pragma once
#include "engine/core/Component.h"

namespace Tromlet {

// The click and close sounds, for buttons to bind in the scene.
class ButtonBase : public engine::Component {
public:
    void PlayButtonClick();
    void PlayButtonClose();
};

}  // namespace Tromlet
