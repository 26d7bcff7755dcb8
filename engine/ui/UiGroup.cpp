/*
 * Combines the settings of UI groups by walking from an object up through its parents. Alphas
 * multiply, so 0.5 under 0.5 gives 0.25, while a single false turns interactable or blocksRaycasts
 * off.
 */
#include "engine/ui/UiGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void UiGroup::OnAttached() {
    // The rectangle keeps its object's groups at hand, so that list must be dropped for the new
    // group to be found.
    if (LayoutRect* rect = Owner().Get<LayoutRect>()) rect->ForgetParts();
}

UiGroup::Effect UiGroup::EffectOn(const SceneObject& object) {
    Effect effect;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        // UI objects keep their groups at hand; others are searched.
        const LayoutRect* rect = o->Get<LayoutRect>();
        std::vector<UiGroup*> found;
        if (!rect) found = o->GetAll<UiGroup>();
        for (UiGroup* g : rect ? rect->UiParts().groups : found) {
            if (!g->IsActiveAndEnabled()) continue;
            effect.alpha *= g->_alpha;
            effect.interactable = effect.interactable && g->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
            // Acted on after the loop, so the object's other groups still count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return effect;
}

}  // namespace engine
