#include "engine/ui/UiTree.h"

#include "engine/render/Painter.h"
#include "engine/ui/CutoutMask.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

struct Branch {
    float alpha = 1;
    bool blocksRaycasts = true;
    // The innermost cut-out mask above, whose hole the branch's dimming layers leave open.
    const CutoutMask* cutout = nullptr;
};

// The object's UI components: cached on its rectangle, looked up for the rare object without one.
const LayoutRect::Parts& PartsOf(const SceneObject& object, const LayoutRect* rect, LayoutRect::Parts& scratch) {
    if (rect) return rect->UiParts();
    scratch.graphics = object.GetAll<Graphic>();
    scratch.groups = object.GetAll<UiGroup>();
    scratch.mask = object.Get<RectMask>();
    scratch.cutout = object.Get<CutoutMask>();
    return scratch;
}

// The branch settings below an object, from those above it and its own groups.
Branch Descend(const LayoutRect::Parts& parts, Branch above) {
    if (parts.groups.empty()) return above;
    Branch own{1, true, above.cutout};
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
    return {above.alpha * own.alpha, above.blocksRaycasts && own.blocksRaycasts, above.cutout};
}

const CutoutMask* LiveCutout(const LayoutRect::Parts& parts, const LayoutRect* rect) {
    return rect && parts.cutout && parts.cutout->IsActiveAndEnabled() ? parts.cutout : nullptr;
}

// A plain-colour image under a cut-out mask is drawn around the hole; everything else as usual.
void PaintGraphic(Graphic& g, Painter& painter, const Branch& branch) {
    if (branch.cutout) {
        auto* image = dynamic_cast<UiImage*>(&g);
        if (image && !image->sprite.Valid() && image->type == ImageType::Simple) {
            branch.cutout->PaintAround(painter, image->Rect().ScreenRect(), image->DrawColor(branch.alpha));
            return;
        }
    }
    g.Paint(painter, branch.alpha);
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
    const CutoutMask* cutout = LiveCutout(parts, rect);
    // A collapsed cut-out shows nothing; an open one draws its shape only as the hole.
    if (cutout && cutout->HoleRect().Empty()) return;
    bool masked = HasLiveMask(parts, rect);
    if (masked) painter.PushClip(rect->ScreenRect());
    if (branch.alpha > 0 && !cutout) {
        for (Graphic* g : parts.graphics)
            if (g->IsActiveAndEnabled()) PaintGraphic(*g, painter, branch);
    }
    if (cutout) branch.cutout = cutout;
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
    const CutoutMask* cutout = LiveCutout(parts, rect);
    if (cutout && cutout->HoleRect().Empty()) return;
    Branch branch = Descend(parts, above);
    // The pointer goes through the hole to what lies under the dimming layers.
    bool throughHole = branch.cutout && branch.cutout->InHole(point);
    for (Graphic* g : parts.graphics) {
        int index = drawIndex++;
        if (cutout || throughHole) continue;
        if (!branch.blocksRaycasts || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (g->HitTest(point)) out.push_back({&object, g, sortOrder, canvasIndex, index});
    }
    if (cutout) branch.cutout = cutout;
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
