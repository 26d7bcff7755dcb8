#include "engine/ui/UiTree.h"

#include "engine/render/Painter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGroup.h"

namespace engine {
namespace {

struct Branch {
    float alpha = 1;
    bool blocksRaycasts = true;
};

// The branch settings below an object, from those above it and its own groups.
Branch Descend(const SceneObject& object, Branch above) {
    Branch own{1, true};
    bool ignoreAbove = false;
    bool any = false;
    for (UiGroup* g : object.GetAll<UiGroup>()) {
        if (!g->IsActiveAndEnabled()) continue;
        any = true;
        own.alpha *= g->Alpha();
        own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
        ignoreAbove = ignoreAbove || g->ignoreParentGroups;
    }
    if (!any) return above;
    if (ignoreAbove) return own;
    return {above.alpha * own.alpha, above.blocksRaycasts && own.blocksRaycasts};
}

bool HasLiveMask(const SceneObject& object) {
    RectMask* mask = object.Get<RectMask>();
    return mask && mask->IsActiveAndEnabled() && object.Get<LayoutRect>();
}

void Paint(SceneObject& object, Painter& painter, Branch above) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    Branch branch = Descend(object, above);
    bool masked = HasLiveMask(object);
    if (masked) painter.PushClip(object.Get<LayoutRect>()->ScreenRect());
    if (branch.alpha > 0) {
        for (Graphic* g : object.GetAll<Graphic>())
            if (g->IsActiveAndEnabled()) g->Paint(painter, branch.alpha);
    }
    // A branch at zero alpha still has children that might use their own groups' alpha.
    for (size_t i = 0; i < object.ChildCount(); ++i) Paint(object.Child(i), painter, branch);
    if (masked) painter.PopClip();
}

void Collect(SceneObject& object, Vec2 point, Branch above, int sortOrder, int canvasIndex, int& drawIndex,
             std::vector<UiHit>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    if (HasLiveMask(object) && !object.Get<LayoutRect>()->ContainsScreenPoint(point)) return;
    Branch branch = Descend(object, above);
    for (Graphic* g : object.GetAll<Graphic>()) {
        int index = drawIndex++;
        if (!branch.blocksRaycasts || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (g->HitTest(point)) out.push_back({&object, g, sortOrder, canvasIndex, index});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Collect(object.Child(i), point, branch, sortOrder, canvasIndex, drawIndex, out);
}

}  // namespace

void PaintUiTree(SceneObject& root, Painter& painter) { Paint(root, painter, {}); }

void CollectUiHits(SceneObject& root, Vec2 screenPoint, int sortOrder, int canvasIndex, std::vector<UiHit>& out) {
    int drawIndex = 0;
    Collect(root, screenPoint, {}, sortOrder, canvasIndex, drawIndex, out);
}

}  // namespace engine
