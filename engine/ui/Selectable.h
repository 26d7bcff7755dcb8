#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Graphic;

// Colours multiplied into a control's target graphic for each state.
struct ColorTint {
    Color normal = Color::White();
    Color pressed{0.784f, 0.784f, 0.784f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
};

enum class SelectableTransition { None, ColorTint };

// The base of every control: usable or not, pressed or not, selectable by the event system, and
// tinting its target graphic to show which.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    // Unless set, the graphic on the control's own object (looked for again on the first frame,
    // for a graphic added after the control).
    Ref<Graphic> targetGraphic;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorTint colors;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Its own flag and every group above it (UiGroup::interactable).
    bool IsInteractable() const;

    // Makes this the event system's current selection.
    void Select();
    bool IsSelected() const;
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

    // Puts the state's colour on the target graphic.
    void RefreshTint();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisabled() override;
    // Groups above may have changed during the frame.
    void OnAfterFrame() override { RefreshTint(); }

private:
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace engine
