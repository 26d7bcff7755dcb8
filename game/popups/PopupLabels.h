#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Tromlet {

// Small steps every popup kind takes on its labels and buttons; an unset reference is skipped.
inline void SetLabel(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

inline void AddRuntimeListener(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (button && action) button->onClick.AddListener(std::move(action));
}

// Only listeners added at run time go; those bound in the template (Close) stay.
inline void RemoveRuntimeListeners(const engine::Ref<engine::Button>& button) {
    if (button) button->onClick.RemoveAllListeners();
}

}  // namespace Tromlet
