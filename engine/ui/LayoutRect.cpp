/*
 * Keeps two descriptions of a placement in step: the layout values (anchors, pivot, anchored
 * position, size delta) and the object's transform. Settle does this from the topmost rectangle
 * downwards, and _settled remembers what it last saw, so that a later change to the transform can
 * be told from a change to the values. Setters settle, change a value and settle again; queries
 * settle and then read. LayoutPass cuts the repeated work by letting a rectangle settle once per
 * pass number.
 */
#include "engine/ui/LayoutRect.h"

#include "engine/ui/CutoutMask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGroup.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// The current pass, 0 outside one, and the last number handed out. Each outermost pass takes a
// fresh number, so marks left by an earlier pass do not match it.
unsigned LayoutRect::s_pass = 0;
unsigned LayoutRect::s_lastPass = 0;

LayoutPass::LayoutPass() : _outer(LayoutRect::s_pass) {
    // A nested pass joins the outer one, and its destructor puts the same number back.
    if (!_outer) LayoutRect::s_pass = ++LayoutRect::s_lastPass;
}

LayoutPass::~LayoutPass() { LayoutRect::s_pass = _outer; }

// The first settle has no recorded version to compare with, so under a parent rectangle the layout
// values win over the position the transform had.
void LayoutRect::OnAttached() { Settle(); }

LayoutRect* LayoutRect::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    // A parent that had no rectangle may get one later, so only a found one is trusted.
    if (_parentKnown && parent == _parentObject && _parentRect) return _parentRect.Get();
    _parentObject = parent;
    _parentRect = parent ? parent->Get<LayoutRect>() : nullptr;
    _parentKnown = true;
    return _parentRect.Get();
}

// A canvas added later resets this (Canvas::OnAttached).
Canvas* LayoutRect::OwnCanvas() const {
    // Unlike a missing parent rectangle, a missing canvas is remembered too.
    if (!_canvasKnown) {
        _canvas = Owner().Get<Canvas>();
        _canvasKnown = true;
    }
    return _canvas.Get();
}

const LayoutRect::Parts& LayoutRect::UiParts() const {
    // The raw pointers in _parts are only good while their references live, so a single dead one
    // rebuilds the whole list.
    bool live = _partsKnown;
    for (const Ref<Component>& r : _partRefs) live = live && static_cast<bool>(r);
    if (live) return _parts;
    _parts = {};
    _partRefs.clear();
    for (const auto& c : Owner().Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) _parts.graphics.push_back(g);
        else if (auto* group = dynamic_cast<UiGroup*>(c.get())) _parts.groups.push_back(group);
        else if (auto* mask = dynamic_cast<RectMask*>(c.get())) _parts.mask = mask;
        else if (auto* cutout = dynamic_cast<CutoutMask*>(c.get())) _parts.cutout = cutout;
        else continue;
        _partRefs.emplace_back(c.get());
    }
    _partsKnown = true;
    return _parts;
}

Canvas* LayoutRect::RootCanvas() const {
    Canvas* found = nullptr;
    // Walks to the root without stopping at the first canvas, so the last one found is the
    // outermost.
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (Canvas* c = o->Get<Canvas>()) found = c;
    return found;
}

RectF LayoutRect::ParentRectUnsettled(const LayoutRect* parent) const {
    if (!parent) return {};
    // Reads the parent's recorded state without settling it, so the caller must have settled it
    // first. A 200 by 100 parent with a centred pivot gives {-100, -50, 200, 100}.
    Vec2 size = parent->SizeIn(parent->_settled.parentRect);
    return {-parent->_pivot.x * size.x, -parent->_pivot.y * size.y, size.x, size.y};
}

Vec2 LayoutRect::SizeIn(const RectF& parentRect) const {
    if (!_settled.parent) return _sizeDelta;
    return Mul(parentRect.Size(), _anchorMax - _anchorMin) + _sizeDelta;
}

Vec2 LayoutRect::AnchorPoint(const RectF& parentRect) const {
    // Anchors at 0.25 and 0.75 with a pivot of 0.5 blend to 0.5, the middle of the parent.
    Vec2 blend = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    return parentRect.Min() + Mul(parentRect.Size(), blend);
}

void LayoutRect::Settle() const {
    if (s_pass && _settled.pass == s_pass) return;
    LayoutRect* parent = ParentRect();
    Transform& t = Owner().GetTransform();
    if (!parent) {
        // Fit runs before the version and size are recorded, so what it changes in them is taken
        // in here.
        if (Canvas* canvas = OwnCanvas()) canvas->Fit();
        _settled = {true, t.Version(), nullptr, {}, _sizeDelta, s_pass};
        return;
    }
    parent->Settle();
    RectF parentRect = ParentRectUnsettled(parent);
    Vec3 local = t.LocalPosition();
    // A different version means the transform changed since the last settle, so the values are
    // worked out from it. A new parent also needs a new size delta: 100 wide under a 300 wide
    // parent with anchors 0 and 1 gives -200. With the same parent, the old parent rectangle is
    // used, so a resize of the parent still takes effect below.
    if (_settled.done && t.Version() != _settled.version) {
        if (_settled.parent.Get() != parent) {
            // Re-parented keeping the world placement: keep the size and the spot on the screen.
            _sizeDelta = _settled.size - Mul(parentRect.Size(), _anchorMax - _anchorMin);
            _anchoredPosition = Vec2{local.x, local.y} - AnchorPoint(parentRect);
        } else {
            // Moved from outside (a tween): the anchored position follows the transform.
            _anchoredPosition = Vec2{local.x, local.y} - AnchorPoint(_settled.parentRect);
        }
    }
    Vec2 place = AnchorPoint(parentRect) + _anchoredPosition;
    // Writes only on a difference, and the version is read afterwards, so this write is not
    // mistaken for an outside move next time.
    if (place.x != local.x || place.y != local.y) t.SetLocalPosition({place.x, place.y, local.z});
    _settled.done = true;
    _settled.version = t.Version();
    _settled.parent = parent;
    _settled.parentRect = parentRect;
    // SizeIn looks at _settled.parent, so the parent must be recorded before this.
    _settled.size = SizeIn(parentRect);
    _settled.pass = s_pass;
}

void LayoutRect::Changed() {
    // Apply at once, so the transform is right for code that reads it directly.
    _settled.pass = 0;
    Settle();
}

// The first Settle in these setters takes in any outside move. Without it, the one in Changed
// would find the moved transform and, in SetAnchoredPosition, overwrite the value just set.
void LayoutRect::SetAnchorMin(Vec2 v) { Settle(); _anchorMin = v; Changed(); }
void LayoutRect::SetAnchorMax(Vec2 v) { Settle(); _anchorMax = v; Changed(); }
void LayoutRect::SetAnchors(Vec2 min, Vec2 max) { Settle(); _anchorMin = min; _anchorMax = max; Changed(); }
void LayoutRect::SetPivot(Vec2 v) { Settle(); _pivot = v; Changed(); }
void LayoutRect::SetAnchoredPosition(Vec2 v) { Settle(); _anchoredPosition = v; Changed(); }
void LayoutRect::SetSizeDelta(Vec2 v) { Settle(); _sizeDelta = v; Changed(); }

Vec2 LayoutRect::OffsetMin() const {
    Settle();
    // Anchored position 10, size delta 100 and pivot 0.5 put the edges at -40 and 60.
    return _anchoredPosition - Mul(_sizeDelta, _pivot);
}

Vec2 LayoutRect::OffsetMax() const {
    Settle();
    return _anchoredPosition + Mul(_sizeDelta, Vec2{1, 1} - _pivot);
}

void LayoutRect::SetOffsetMin(Vec2 v) {
    // Reading the opposite edge also settles, and holds that edge still: with it at 60, a new
    // minimum of -20 gives size delta 80 and anchored position 20.
    Vec2 max = OffsetMax();
    _sizeDelta = max - v;
    _anchoredPosition = v + Mul(_sizeDelta, _pivot);
    Changed();
}

void LayoutRect::SetOffsetMax(Vec2 v) {
    Vec2 min = OffsetMin();
    _sizeDelta = v - min;
    _anchoredPosition = min + Mul(_sizeDelta, _pivot);
    Changed();
}

void LayoutRect::Stretch() {
    Settle();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _anchoredPosition = {0, 0};
    _sizeDelta = {0, 0};
    Changed();
}

void LayoutRect::SetSize(Vec2 size) {
    Settle();
    // The anchors already supply this much: 120 wide in a 300 wide parent with anchors 0 and 1
    // needs a delta of -180.
    Vec2 span = _settled.parent ? Mul(_settled.parentRect.Size(), _anchorMax - _anchorMin) : Vec2{};
    _sizeDelta = size - span;
    Changed();
}

void LayoutRect::SetWidth(float width) { SetSize({width, Height()}); }
void LayoutRect::SetHeight(float height) { SetSize({Width(), height}); }

RectF LayoutRect::Rect() const {
    Settle();
    Vec2 size = _settled.size;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> LayoutRect::WorldCorners() const {
    RectF r = Rect();
    const Transform& t = Owner().GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

RectF LayoutRect::ScreenRect() const {
    auto corners = WorldCorners();
    // Turning or mirroring can make any corner the lowest or leftmost, so all four are compared.
    Vec2 min{corners[0].x, corners[0].y}, max = min;
    for (const Vec3& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    return RectF::FromMinMax(min, max);
}

Vec3 LayoutRect::LocalToWorld(Vec2 local) const {
    Settle();
    return Owner().GetTransform().TransformPoint({local.x, local.y, 0});
}

Vec2 LayoutRect::WorldToLocal(Vec3 world) const {
    Settle();
    Vec3 p = Owner().GetTransform().InverseTransformPoint(world);
    return {p.x, p.y};
}

// Screen space is UI world space (see the model above), so these are the world conversions on z = 0.
Vec2 LayoutRect::LocalToScreen(Vec2 local) const {
    Vec3 w = LocalToWorld(local);
    return {w.x, w.y};
}

std::optional<Vec2> LayoutRect::ScreenToLocal(Vec2 screen) const {
    Settle();
    Vec3 scale = Owner().GetTransform().LossyScale();
    // A zero scale flattens the rectangle, and the inverse transform would have no single answer.
    if (scale.x == 0 || scale.y == 0) return std::nullopt;
    return WorldToLocal({screen.x, screen.y, 0});
}

bool LayoutRect::ContainsScreenPoint(Vec2 screen) const {
    auto local = ScreenToLocal(screen);
    return local && Rect().Contains(*local);
}

void LayoutRect::SetParent(SceneObject* parent, bool keepScreenPlacement) {
    // Records the current size, which the settle in Changed uses to find the size delta under the
    // new parent.
    Settle();
    // The new parent must sit where it shows too: a canvas not yet fitted to the screen would
    // otherwise hand over a stale scale and position.
    if (parent)
        if (LayoutRect* rect = parent->Get<LayoutRect>()) rect->Settle();
    Owner().SetParent(parent, keepScreenPlacement);
    Changed();
}

}  // namespace engine
