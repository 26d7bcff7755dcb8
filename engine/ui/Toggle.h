#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control; a click flips it. Its graphic (the check mark) shows only while it is on.
class Toggle : public Selectable, public ClickHandler {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    // Tells the listeners when the state changes; turning on switches the group's others off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEvent& event) override;

protected:
    void OnDestroyed() override;
    void OnAfterFrame() override;

private:
    void Apply(bool on, bool notify);
    void ShowGraphic();
    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

}  // namespace engine
