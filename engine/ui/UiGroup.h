#pragma once
#include "engine/core/Alpha.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Settings for a whole branch of UI: its opacity (multiplied into every graphic below), whether
// its controls can be used, and whether its graphics catch the pointer at all.
class UiGroup : public Component, public AlphaTarget {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    // The groups above this one stop counting from here down.
    bool ignoreParentGroups = false;

    float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = Clamp01(alpha); }

    // The combined settings over an object: every enabled group on it and above it.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const SceneObject& object);

protected:
    void OnAttached() override;

private:
    float _alpha = 1;
};

}  // namespace engine
