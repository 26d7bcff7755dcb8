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

// The object's UI components: cached on its rectangle, looked up for the rare object without one.
const LayoutRect::Parts& PartsOf(const SceneObject& object, const LayoutRect* rect, LayoutRect::Parts& scratch) {
    if (rect) return rect->UiParts();
    scratch.graphics = object.GetAll<Graphic>();
    scratch.groups = object.GetAll<UiGroup>();
    scratch.mask = object.Get<RectMask>();
    return scratch;
}

// The branch settings below an object, from those above it and its own groups.
Branch Descend(const LayoutRect::Parts& parts, Branch above) {
    if (parts.groups.empty()) return above;
    Branch own{1, true};
    bool ignoreAbove = false;
    bool any = false;
    for (UiGroup* g : parts.groups) {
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

bool HasLiveMask(const LayoutRect::Parts& parts, const LayoutRect* rect) {
    return rect && parts.mask && parts.mask->IsActiveAndEnabled();
}

void Paint(SceneObject& object, Painter& painter, Branch above) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    const LayoutRect* rect = object.Get<LayoutRect>();
    LayoutRect::Parts scratch;
    const LayoutRect::Parts& parts = PartsOf(object, rect, scratch);
    Branch branch = Descend(parts, above);
    bool masked = HasLiveMask(parts, rect);
    if (masked) painter.PushClip(rect->ScreenRect());
    if (branch.alpha > 0) {
        for (Graphic* g : parts.graphics)
            if (g->IsActiveAndEnabled()) g->Paint(painter, branch.alpha);
    }
    // A branch at zero alpha still has children that might use their own groups' alpha.
    for (size_t i = 0; i < object.ChildCount(); ++i) Paint(object.Child(i), painter, branch);
    if (masked) painter.PopClip();
}

void Collect(SceneObject& object, Vec2 point, Branch above, int sortOrder, int canvasIndex, int& drawIndex,
             std::vector<UiHit>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    const LayoutRect* rect = object.Get<LayoutRect>();
    LayoutRect::Parts scratch;
    const LayoutRect::Parts& parts = PartsOf(object, rect, scratch);
    if (HasLiveMask(parts, rect) && !rect->ContainsScreenPoint(point)) return;
    Branch branch = Descend(parts, above);
    for (Graphic* g : parts.graphics) {
        int index = drawIndex++;
        if (!branch.blocksRaycasts || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (g->HitTest(point)) out.push_back({&object, g, sortOrder, canvasIndex, index});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Collect(object.Child(i), point, branch, sortOrder, canvasIndex, drawIndex, out);
}

}  // namespace

void PaintUiTree(SceneObject& root, Painter& painter) {
    LayoutPass pass;
    Paint(root, painter, {});
}

void CollectUiHits(SceneObject& root, Vec2 screenPoint, int sortOrder, int canvasIndex, std::vector<UiHit>& out) {
    LayoutPass pass;
    int drawIndex = 0;
    Collect(root, screenPoint, {}, sortOrder, canvasIndex, drawIndex, out);
}

}  // namespace engine
