#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Apply(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    ShowGraphic();
    if (on && _group) _group->TurnedOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    // Through the state tint, so the check mark's own colour and fades stay untouched.
    if (Graphic* g = graphic.Get()) {
        Color tint = g->StateTint();
        tint.a = _isOn ? 1.0f : 0.0f;
        g->SetStateTint(tint);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group.Get() == group) return;
    if (_group) _group->Unregister(*this);
    _group = group;
    if (group) {
        group->Register(*this);
        if (_isOn) group->TurnedOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (_isOn && _group && !_group->allowSwitchOff) return;
    SetIsOn(!_isOn);
}

void Toggle::OnAfterFrame() {
    Selectable::OnAfterFrame();
    ShowGraphic();  // the check mark may have been set after the state
}

void Toggle::OnDestroyed() {
    if (_group) _group->Unregister(*this);
}

}  // namespace engine
