/*
 * Keeps a canvas object fitted to the screen or to its world camera's viewport, and has its tree
 * drawn from there. Enabling announces the canvas to the event system and registers a paint
 * callback with the render system; disabling or destroying withdraws it. ScreenSize and
 * PixelCentre give the area to cover, ScaleFactor turns its size into a factor, and Fit writes the
 * result to the transform and the LayoutRect. A nested canvas neither registers nor fits, as the
 * outer one covers the whole tree.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiTree.h"

namespace engine {
void Canvas::OnAttached() {
    LayoutRect* rect = Owner().Get<LayoutRect>();
    if (!rect) rect = &Owner().Add<LayoutRect>();
    rect->_canvasKnown = false;
}

void Canvas::OnEnabled() {
    if (EventSystem* events = EventSystem::Of(GetWorld())) events->AddCanvas(*this);
    Register();
}

void Canvas::OnDisabled() { Unregister(); }
void Canvas::OnDestroyed() { Unregister(); }

void Canvas::SetSortOrder(int order) {
    if (order == _sortOrder) return;
    _sortOrder = order;
    // The render system gets the order at registration, so a registered overlay is replaced;
    // otherwise the next Register passes the new order.
    if (_overlayId) {
        Unregister();
        Register();
    }
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = Ref<Camera>(camera);
    _fitted.valid = false;
    // Re-register, as the overlay belongs to a camera or to the screen.
    Unregister();
    if (IsActiveAndEnabled()) Register();
}

void Canvas::Register() {
    // A non-zero id means the callback is in place, so OnEnabled and OnFirstFrame can both come
    // here without painting the tree twice.
    if (_overlayId || !IsRoot()) return;
    auto* render = GetWorld().GetSystem<RenderSystem>();
    if (!render) return;  // pure logic: nothing draws
    Ref<Canvas> self(this);
    auto paint = [self](Painter& painter) {
        if (Canvas* canvas = self.Get()) canvas->Paint(painter);
    };
    Camera* camera = _worldCamera.Get();
    _overlayId = camera ? render->AddCameraOverlay(*camera, _sortOrder, paint) : render->AddOverlay(_sortOrder, paint);
}

void Canvas::Unregister() {
    if (!_overlayId) return;
    if (auto* render = GetWorld().GetSystem<RenderSystem>()) render->RemoveOverlay(_overlayId);
    _overlayId = 0;
}

bool Canvas::IsRoot() const {
    for (SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (o->Get<Canvas>()) return false;
    return true;
}

Vec2 Canvas::ScreenSize() const {
    if (_screenSize) return *_screenSize;
    if (Camera* camera = _worldCamera.Get()) return camera->PixelRect().Size();
    return RenderSystem::ScreenOf(GetWorld()).Size();
}

Vec2 Canvas::PixelCentre() const {
    if (!_screenSize)
        if (Camera* camera = _worldCamera.Get()) return camera->PixelRect().Center();
    Vec2 screen = ScreenSize();
    return screen * 0.5f;
}

Vec2 Canvas::WorldToCanvas(Vec3 world) const {
    const Camera* camera = _worldCamera.Get();
    if (!camera) camera = Camera::Main(GetWorld());
    if (!camera) return {};
    Vec3 screen = camera->WorldToScreen(world);
    // With a centre of (270, 480) and a factor of 0.5, the screen point (370, 480) gives (200, 0).
    float scale = ScaleFactor();
    return (Vec2{screen.x, screen.y} - PixelCentre()) / (scale != 0 ? scale : 1);
}

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1;
    Vec2 screen = ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // A 1920 x 1080 screen against 1080 x 1920 has ratios 1.78 and 0.5625; the factor is 0.5625.
    if (scaleMode == CanvasScaleMode::FitReference)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel out: 2 and 0.5 at an even blend give 1,
    // where a plain average would give 1.25.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight)));
}

void Canvas::Fit() {
    if (!IsRoot()) return;
    LayoutRect* rect = Owner().Get<LayoutRect>();
    if (!rect) return;
    Vec2 screen = ScreenSize();
    float scale = ScaleFactor();
    Transform& t = Owner().GetTransform();
    // A canvas under another object is refitted every time: its ancestors may have moved.
    Vec2 pixelCentre = PixelCentre();
    if (_fitted.valid && !Owner().Parent() && _fitted.screen == screen && _fitted.scale == scale &&
        _fitted.centre == pixelCentre && _fitted.version == t.Version())
        return;
    rect->_anchorMin = rect->_anchorMax = rect->_pivot = {0.5f, 0.5f};
    rect->_anchoredPosition = {};
    rect->_sizeDelta = screen / scale;

    Vec3 centre{pixelCentre.x, pixelCentre.y, 0};
    if ((t.Position() - centre).SqrLength() > 1e-8f) t.SetPosition(centre);
    if (!(t.Rotation() == Quat::Identity())) t.SetRotation(Quat::Identity());
    // The parent's scale is divided out so that the world scale equals the factor: 0.5 under a
    // parent scaled by 2 becomes 0.25. An axis where the parent's scale is zero keeps the factor
    // undivided.
    Vec3 parentScale = Owner().Parent() ? Owner().Parent()->GetTransform().LossyScale() : Vec3::One();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    Vec3 local{div(scale, parentScale.x), div(scale, parentScale.y), div(scale, parentScale.z)};
    if ((t.LocalScale() - local).SqrLength() > 1e-12f) t.SetLocalScale(local);
    // The version is read after the writes above, so they do not look like an outside change on
    // the next call.
    _fitted = {true, screen, pixelCentre, scale, t.Version()};
}

void Canvas::Paint(Painter& painter) {
    if (!IsActiveAndEnabled()) return;
    PaintUiTree(Owner(), painter);
}

}  // namespace engine
