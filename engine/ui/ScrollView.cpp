/*
 * Scrolls by moving the content's anchored position, with measurements taken in the viewport's
 * local units. Drag handlers place the content directly under the pointer, while OnAfterFrame does
 * the coasting and spring-back once the drag is over. Both ask EdgeOffset how far the content has
 * left its limits and move it through MoveContent. OnAfterFrame also compares the position with
 * the previous frame's, whoever moved it, and then updates the scrollbars and tells listeners.
 * Scrollbars drive the content through SetNormalized and are written back without notification, so
 * the two do not call each other endlessly.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {

float& Axis(Vec2& v, int axis) { return axis ? v.y : v.x; }
float Axis(const Vec2& v, int axis) { return axis ? v.y : v.x; }

// How far a pull past the edge shows: less and less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize but never reaches it: a pull of 100 in a view of 200 shows about 43.
    float pulled = (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
    return overStretch < 0 ? -pulled : pulled;
}

}  // namespace

LayoutRect* ScrollView::View() const {
    if (LayoutRect* v = viewport.Get()) return v;
    return Owner().Get<LayoutRect>();
}

RectF ScrollView::ViewBounds() const {
    LayoutRect* view = View();
    return view ? view->Rect() : RectF{};
}

// The content's bounding box in viewport units. Going through world corners takes in any scale or
// rotation between the two, so the minimum and maximum are searched over the corners.
RectF ScrollView::ContentBounds() const {
    LayoutRect* view = View();
    LayoutRect* c = content.Get();
    if (!view || !c) return {};
    auto corners = c->WorldCorners();
    Vec2 first = view->WorldToLocal(corners[0]);
    Vec2 min = first, max = first;
    for (const Vec3& corner : corners) {
        Vec2 p = view->WorldToLocal(corner);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return RectF::FromMinMax(min, max);
}

Vec2 ScrollView::EdgeOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == ScrollMovement::Unrestricted) return offset;
    RectF view = ViewBounds();
    RectF bounds = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis ? vertical : horizontal)) continue;
        float min = Axis(bounds.Min(), axis) + Axis(delta, axis);
        float max = Axis(bounds.Max(), axis) + Axis(delta, axis);
        float viewMin = Axis(view.Min(), axis), viewMax = Axis(view.Max(), axis);
        // Content smaller than the view keeps to the view's top (vertically) or left edge.
        if (max - min < viewMax - viewMin) {
            // Growing the range to the view's size pins the content. In a view of 0..100, content
            // at 60..100 vertically counts as 0..100 and needs no offset.
            float excess = (viewMax - viewMin) - (max - min);
            if (axis) min -= excess;
            else max += excess;
        }
        // The range is now at least as long as the view, so at most one edge can show a gap.
        // Content at -50..150 moved by 60 starts at 10 in a view of 0..100, giving -10.
        if (min > viewMin) Axis(offset, axis) = viewMin - min;
        else if (max < viewMax) Axis(offset, axis) = viewMax - max;
    }
    return offset;
}

void ScrollView::MoveContent(Vec2 viewDelta) {
    LayoutRect* view = View();
    LayoutRect* c = content.Get();
    if (!view || !c || (viewDelta.x == 0 && viewDelta.y == 0)) return;
    // The content's anchored position is in its parent's units, which need not be the viewport's.
    LayoutRect* parent = c->ParentRect();
    Vec2 d = viewDelta;
    if (parent && parent != view) {
        // Converting two points and subtracting cancels the translation, leaving only scale and
        // rotation in the movement.
        Vec2 a = parent->WorldToLocal(view->LocalToWorld({0, 0}));
        Vec2 b = parent->WorldToLocal(view->LocalToWorld(viewDelta));
        d = b - a;
    }
    c->SetAnchoredPosition(c->AnchoredPosition() + d);
}

// The share of the hidden length lying before the view's lower or left edge. View 0..100 and
// content -150..100 give 150 / 150 = 1, the top. Content pulled past an edge gives values outside
// 0..1.
float ScrollView::Normalized(int axis) const {
    RectF view = ViewBounds();
    RectF bounds = ContentBounds();
    float hidden = Axis(bounds.Size(), axis) - Axis(view.Size(), axis);
    float lead = Axis(view.Min(), axis) - Axis(bounds.Min(), axis);
    if (hidden <= 0) return lead > 0.001f ? 1.0f : 0.0f;
    return lead / hidden;
}

void ScrollView::SetNormalized(int axis, float value) {
    RectF view = ViewBounds();
    RectF bounds = ContentBounds();
    float hidden = Axis(bounds.Size(), axis) - Axis(view.Size(), axis);
    // The inverse of Normalized: with 150 hidden and a view starting at 0, a value of 0.5 puts the
    // content's minimum at -75.
    float desiredMin = Axis(view.Min(), axis) - value * hidden;
    Vec2 delta;
    Axis(delta, axis) = desiredMin - Axis(bounds.Min(), axis);
    MoveContent(delta);
    // Otherwise leftover coasting would carry the content away from the requested place.
    Axis(_velocity, axis) = 0;
    UpdateScrollbars();
}

bool ScrollView::ScrollByViewports(float share) {
    if (!vertical) return false;
    RectF view = ViewBounds();
    float hidden = ContentBounds().height - view.height;
    if (hidden < 0.5f) return false;
    float before = Normalized(1);
    // Converts viewports to normalized units: half of a 100 high view with 150 hidden is 50 / 150,
    // about 0.33.
    float after = std::clamp(before + share * view.height / hidden, 0.0f, 1.0f);
    // Less than half a unit of movement counts as none, so rounding at an edge does not report
    // success.
    if (std::fabs(after - before) * hidden < 0.5f) return false;
    SetNormalized(1, after);
    return true;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    SetNormalized(0, position.x);
    SetNormalized(1, position.y);
}

void ScrollView::SetHorizontalScrollbar(Scrollbar* bar) {
    _horizontalBar = bar;
    if (bar) bar->onValueChanged.AddBoundListener([self = Ref<ScrollView>(this), bar = Ref<Scrollbar>(bar)](float v) {
        // A bar that has since been replaced keeps its listener, but no longer matches and is
        // ignored.
        if (self && self->_horizontalBar == bar.Get()) self->SetHorizontalNormalizedPosition(v);
    });
    UpdateScrollbars();
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar) {
    _verticalBar = bar;
    if (bar) bar->onValueChanged.AddBoundListener([self = Ref<ScrollView>(this), bar = Ref<Scrollbar>(bar)](float v) {
        if (self && self->_verticalBar == bar.Get()) self->SetVerticalNormalizedPosition(v);
    });
    UpdateScrollbars();
}

void ScrollView::UpdateScrollbars() {
    RectF view = ViewBounds();
    RectF bounds = ContentBounds();
    // Empty content counts as fully visible, which also avoids dividing by zero.
    auto share = [](float viewSize, float contentSize) { return contentSize > 0 ? Clamp01(viewSize / contentSize) : 1.0f; };
    if (Scrollbar* bar = _horizontalBar.Get()) {
        bar->SetSize(share(view.width, bounds.width));
        bar->SetValueWithoutNotify(Normalized(0));
    }
    if (Scrollbar* bar = _verticalBar.Get()) {
        bar->SetSize(share(view.height, bounds.height));
        bar->SetValueWithoutNotify(Normalized(1));
    }
}

void ScrollView::OnFirstFrame() {
    if (LayoutRect* view = View(); view && !view->Owner().Get<RectMask>()) view->Owner().Add<RectMask>();
    // Records the starting place, so that OnAfterFrame reports only movement from here on.
    _previousPosition = ContentBounds().Min();
    _hasPrevious = true;
    UpdateScrollbars();
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    LayoutRect* view = View();
    if (!view || !content) return;
    auto local = view->ScreenToLocal(event.position);
    if (!local) return;
    // Grabbing the content stops any coasting.
    _velocity = {};
    _dragging = true;
    _pointerStart = *local;
    _contentStart = ContentBounds().Min();
}

void ScrollView::OnDrag(PointerEvent& event) {
    if (!_dragging) return;
    auto local = View()->ScreenToLocal(event.position);
    if (!local) return;
    Vec2 pointerDelta = *local - _pointerStart;
    if (!horizontal) pointerDelta.x = 0;
    if (!vertical) pointerDelta.y = 0;
    // Measured from the start of the drag rather than the last event, so errors do not add up and
    // the content returns with the pointer after an elastic pull.
    Vec2 delta = _contentStart + pointerDelta - ContentBounds().Min();
    Vec2 offset = EdgeOffset(delta);
    if (movementType == ScrollMovement::Clamped) {
        delta += offset;
    } else if (movementType == ScrollMovement::Elastic) {
        RectF view = ViewBounds();
        // Takes back the full overshoot and gives the damped one: 100 past the edge of a 200 wide
        // view gives -100 + 43, so about 43 remains visible.
        if (offset.x != 0) delta.x += offset.x - RubberDelta(offset.x, view.width);
        if (offset.y != 0) delta.y += offset.y - RubberDelta(offset.y, view.height);
    }
    MoveContent(delta);
}

// The velocity stays, for OnAfterFrame to coast or spring with.
void ScrollView::OnEndDrag(PointerEvent&) { _dragging = false; }

void ScrollView::OnDisabled() {
    _dragging = false;
    _velocity = {};
}

void ScrollView::OnAfterFrame() {
    if (!content || !View()) return;
    float dt = GetWorld().GetTime().UnscaledDeltaTime();
    Vec2 position = ContentBounds().Min();
    if (!_dragging && dt > 0) {
        Vec2 offset = EdgeOffset({});
        Vec2 target = position;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(_velocity, axis);
            if (movementType == ScrollMovement::Elastic && Axis(offset, axis) != 0) {
                // SmoothDamp updates v, and with it _velocity, so the spring continues smoothly
                // from the speed of the release.
                Axis(target, axis) = SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), v,
                                                elasticity, std::numeric_limits<float>::infinity(), dt);
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: two frames of dt / 2
                // leave the same share as one of dt.
                v *= std::pow(decelerationRate, dt);
                // Exponential decay never reaches zero by itself, so speeds below one unit per
                // second are cut off.
                if (std::abs(v) < 1) v = 0;
                Axis(target, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        Vec2 delta = target - position;
        if (movementType == ScrollMovement::Clamped) delta += EdgeOffset(delta);
        MoveContent(delta);
        // Read back from the content, so the comparison below uses where it really ended up.
        position = ContentBounds().Min();
    }
    if (_dragging && inertia && dt > 0 && _hasPrevious) {
        Vec2 now = (position - _previousPosition) / dt;
        // Smooths the drag speed so one uneven frame does not decide the release: at dt 0.02 a
        // fifth of the difference is taken over.
        _velocity = _velocity + (now - _velocity) * std::min(1.0f, dt * 10);
    }
    if (!_hasPrevious || !(position == _previousPosition)) {
        UpdateScrollbars();
        if (_hasPrevious) onValueChanged.Invoke(NormalizedPosition());
    }
    _previousPosition = position;
    _hasPrevious = true;
}

}  // namespace engine
