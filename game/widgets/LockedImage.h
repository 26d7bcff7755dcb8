#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace Tromlet {

// A picture that a lock overlay replaces while it is locked.
class LockedImage : public engine::Component {
public:
    engine::Ref<engine::UiImage> Image;
    engine::Ref<engine::SceneObject> Locked;

    virtual void SetLocked(bool isLocked);
    virtual void SetImage(const engine::Sprite& sprite);
};

// The same on a button, which cannot be pressed while locked.
class LockedButton : public LockedImage {
public:
    engine::Ref<engine::Button> Button;

    void SetLocked(bool isLocked) override;
};

}  // namespace Tromlet
