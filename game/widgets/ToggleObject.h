#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Tromlet {

// An on/off pair of objects: one shows while on, the other while off.
class ToggleObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ActiveObject;
    engine::Ref<engine::SceneObject> DisabledObject;

    void SetActive(bool isActive);
};

// A row of on/off pairs, filled from the left.
class ToggleList : public engine::Component {
public:
    std::vector<engine::Ref<ToggleObject>> Toggles;

    // The first `count` toggles on, the rest off.
    void SetActiveToggle(int count);
    // Shows or hides every toggle's own object.
    void SetActiveObject(bool isActive);
};

}  // namespace Tromlet
