/*
 * Translates the key into the owner's label on each enabling; an empty key leaves the label
 * untouched.
 */
#include "game/popups/PopupPhrase.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/popups/Translate.h"

namespace Tromlet {

void PopupPhrase::OnEnabled() {
    if (Key.empty()) return;
    if (auto* label = Owner().Get<engine::Label>()) label->SetText(Translate(Key));
}

}  // namespace Tromlet
