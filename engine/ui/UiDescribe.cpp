/*
 * Writes the state of UI components into JSON and answers whether and where an object is on the
 * screen. DescribeUi tries the component kinds one after another, and the first match fills the
 * output; rectangles and controls go through helpers of their own. The visible flag of a graphic
 * comes from IsShown, which callers can also use alone.
 */
#include "engine/ui/UiDescribe.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGroup.h"

namespace engine {

std::optional<Vec2> ScreenCenterOf(const SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return std::nullopt;
    const LayoutRect* rect = object.Get<LayoutRect>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect().Center();
}

bool IsShown(const Component& component) {
    auto* graphic = dynamic_cast<const Graphic*>(&component);
    if (!graphic || !graphic->IsActiveAndEnabled()) return false;
    Canvas* canvas = graphic->Rect().RootCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    // The alpha of the groups above is counted in, so an opaque graphic under a group at 0 is not
    // shown.
    return graphic->DrawColor(UiGroup::EffectOn(graphic->Owner()).alpha).a > 0;
}

namespace {

// To two decimals: 0.756 becomes 0.76.
nlohmann::ordered_json Rounded(float v) { return std::round(v * 100) / 100; }

void DescribeRect(const LayoutRect& rect, nlohmann::ordered_json& out) {
    RectF r = rect.ScreenRect();
    out["screenRect"] = {Rounded(r.x), Rounded(r.y), Rounded(r.width), Rounded(r.height)};
}

void DescribeControl(const Selectable& s, nlohmann::ordered_json& out) {
    out["interactable"] = s.IsInteractable();
    // These tests are independent; a control that matches none reports only whether it is
    // interactable.
    if (auto* t = dynamic_cast<const Toggle*>(&s)) out["isOn"] = t->IsOn();
    if (auto* sl = dynamic_cast<const Slider*>(&s)) out["value"] = Rounded(sl->Value());
    if (auto* sb = dynamic_cast<const Scrollbar*>(&s)) out["value"] = Rounded(sb->Value());
    if (auto* d = dynamic_cast<const Dropdown*>(&s)) {
        out["value"] = d->Value();
        out["selected"] = d->SelectedText();
        out["expanded"] = d->IsExpanded();
    }
}

}  // namespace

bool DescribeUi(const Component& component, nlohmann::ordered_json& out) {
    if (auto* rect = dynamic_cast<const LayoutRect*>(&component)) {
        DescribeRect(*rect, out);
        return true;
    }
    if (auto* graphic = dynamic_cast<const Graphic*>(&component)) {
        // A label is a graphic too, so it is picked out inside this branch; a separate test
        // further down would not be reached.
        if (auto* label = dynamic_cast<const Label*>(graphic)) {
            out["text"] = label->Text();
            out["fontSize"] = label->ShownSize();
        }
        out["visible"] = IsShown(*graphic);
        // The graphic's own alpha, without its groups: it can read 1 while visible is false.
        out["alpha"] = Rounded(graphic->color.a);
        return true;
    }
    if (auto* s = dynamic_cast<const Selectable*>(&component)) {
        DescribeControl(*s, out);
        return true;
    }
    if (auto* scroll = dynamic_cast<const ScrollView*>(&component)) {
        Vec2 p = scroll->NormalizedPosition();
        out["normalizedPosition"] = {Rounded(p.x), Rounded(p.y)};
        return true;
    }
    if (auto* canvas = dynamic_cast<const Canvas*>(&component)) {
        out["sortOrder"] = canvas->SortOrder();
        out["scaleFactor"] = Rounded(canvas->ScaleFactor());
        return true;
    }
    if (auto* group = dynamic_cast<const UiGroup*>(&component)) {
        out["alpha"] = Rounded(group->Alpha());
        out["interactable"] = group->interactable;
        out["blocksRaycasts"] = group->blocksRaycasts;
        return true;
    }
    // Nothing has been added to out at this point, as each match above returns on its own.
    return false;
}

}  // namespace engine
