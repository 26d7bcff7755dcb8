/*
 * Turns a world into frames on a render device chosen once at construction. A draw passes device
 * settings on, opens a frame, paints cameras by ascending depth with their visible renderers and
 * attached overlays, then adds the screen overlays and ends the frame. Renderers and overlays run
 * behind a guard that logs exceptions and pops leftover clips. The rest maps points between the
 * window and the logical screen, using one scale and centred bars.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/RenderDevice.h"

namespace engine {

namespace {

// Runs before any state changes in both the constructor and SetScreenSize, since the window
// mapping later divides by these sizes.
void CheckScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("render: screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is not positive");
}

// The view lies in the world's x/z plane, so z is compared with the rectangle's y and height
// (world y) is ignored. Touching edges count as visible: bounds ending at x = 5 are kept for an
// area starting at x = 5.
bool InView(const BoundingBox& bounds, const RectF& area) {
    Vec3 lo = bounds.Min(), hi = bounds.Max();
    return hi.x >= area.x && lo.x <= area.XMax() && hi.z >= area.y && lo.z <= area.YMax();
}

bool SeenBy(const Camera& camera, const SceneObject& object) {
    int layer = object.Layer();
    // A full mask accepts even layers outside 0 to 31, which the bit test below rejects.
    if (camera.cullingMask == 0xFFFFFFFFu) return true;
    // The range check must come before the shift, which is undefined for negative counts or counts
    // of 32 and up. With mask 5 (bits 0 and 2), layer 2 is seen and layer 1 is not.
    return layer >= 0 && layer < 32 && (camera.cullingMask & (1u << layer)) != 0;
}

// Draw order: sorting order, then height towards the viewer, then scene order.
std::vector<Renderer*> InDrawOrder(std::vector<Renderer*> renderers) {
    std::erase_if(renderers, [](Renderer* r) { return !r->IsActiveAndEnabled(); });
    std::vector<std::pair<float, Renderer*>> keyed;
    keyed.reserve(renderers.size());
    for (Renderer* r : renderers) keyed.emplace_back(r->GetTransform().Position().y, r);
    // Later entries paint over earlier ones. Renderers with (order, height) of (1, 0), (0, 5), (0,
    // 2) come out as (0, 2), (0, 5), (1, 0); stability keeps scene order for full ties.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i) renderers[i] = keyed[i].second;
    return renderers;
}

// Keeps one faulty renderer or overlay from taking the frame (or the clip stack) with it.
template <class Fn>
void Guarded(Painter& painter, const std::string& what, Fn&& fn) {
    // The depth on entry is the baseline: clips pushed by fn and not popped, for instance because
    // it threw, are removed down to it.
    int depth = painter.ClipDepth();
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("render: " + what + " failed: " + e.what());
    } catch (...) {
        Log::Error("render: " + what + " failed");
    }
    if (painter.ClipDepth() != depth) {
        Log::Error("render: " + what + " left its clips unbalanced");
        while (painter.ClipDepth() > depth) painter.PopClip();
    }
}

}  // namespace

RenderSystem::RenderSystem(RenderOptions options) : _options(std::move(options)) {
    CheckScreenSize(_options.width, _options.height);
    _screen = Screen::OfSize(_options.width, _options.height);
    switch (_options.backend) {
        case RenderBackend::Window: _device = detail::MakeWindowDevice(_options, _screen); break;
        case RenderBackend::Offscreen: _device = detail::MakeOffscreenDevice(_options, _screen); break;
        case RenderBackend::None: _device = detail::MakeNullDevice(_screen); break;
    }
}

// Defined here because the header only forward-declares RenderDevice, and unique_ptr needs the
// complete type to delete it.
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetScreenSize(int width, int height) {
    CheckScreenSize(width, height);
    Screen screen = Screen::OfSize(width, height);
    if (screen == _screen) return;
    // The device goes first, so if Resize throws, _screen keeps its old value.
    _device->Resize(screen);
    _screen = screen;
}

Screen RenderSystem::ScreenOf(const World& world) {
    auto* system = world.GetSystem<RenderSystem>();
    return system ? system->GetScreen() : Screen{};
}

void RenderSystem::Draw(World& world) {
    bool vsync = world.GetTime().VerticalSync();
    // The device is told only about changes, and this happens before the on-request return, so
    // settings reach it even when no frame is drawn.
    if (vsync != _vsync) {
        _device->SetVSync(vsync);
        _vsync = vsync;
    }
    // A negative sleep time-out keeps the screen awake while the game runs.
    bool maySleep = world.GetTime().ScreenSleepTimeout() >= 0;
    if (maySleep != _screenMaySleep) {
        _device->SetScreenMaySleep(maySleep);
        _screenMaySleep = maySleep;
    }
    // Taking the request also clears it, so several requests before one Draw give a single frame.
    // With on-request drawing off, the flag is not touched and a request stays pending.
    if (_drawOnRequest && !std::exchange(_drawRequested, false)) return;
    Painter& painter = _device->BeginFrame(_screen, _options.background);
    DrawWorld(world, painter);
    DrawOverlays(painter, nullptr);
    _lastDrawCalls = painter.DrawCalls();
    _device->EndFrame(_options.background);
    ++_framesDrawn;
}

void RenderSystem::DrawWorld(World& world, Painter& painter) {
    std::vector<Camera*> cameras = world.FindAll<Camera>();
    std::erase_if(cameras, [](Camera* c) { return !c->IsActiveAndEnabled(); });
    // Only the world is skipped here; Draw still paints the screen overlays.
    if (cameras.empty()) return;
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::vector<Renderer*> renderers = InDrawOrder(world.FindAll<Renderer>());
    for (Camera* camera : cameras) {
        CameraView view = camera->View(_screen);
        // A camera framed into a hidden panel has no viewport and draws nothing.
        if (view.pixelRect.Empty()) continue;
        RectF area = view.WorldArea();
        painter.PushClip(view.pixelRect);
        if (camera->clearBackground) painter.FillRect(view.pixelRect, camera->backgroundColor);
        for (Renderer* r : renderers) {
            if (!SeenBy(*camera, r->Owner()) || !InView(r->Bounds(), area)) continue;
            Guarded(painter, r->TypeName() + " on " + r->Owner().Path(), [&] { r->Paint(painter, view); });
        }
        DrawOverlays(painter, camera);
        painter.PopClip();
    }
}

int RenderSystem::AddOverlay(int order, std::function<void(Painter&)> paint) {
    int id = _nextOverlayId++;
    // upper_bound lands after equal orders, which keeps them in the order added: adding 5 to 0, 5,
    // 5, 9 inserts before the 9.
    auto at = std::upper_bound(_overlays.begin(), _overlays.end(), order,
                               [](int o, const Overlay& overlay) { return o < overlay.order; });
    // Shared ownership lets snapshots copy overlays cheaply and keeps a callback alive while it
    // runs, even if it removes itself.
    _overlays.insert(at, Overlay{id, order, std::make_shared<std::function<void(Painter&)>>(std::move(paint))});
    return id;
}

int RenderSystem::AddCameraOverlay(Camera& camera, int order, std::function<void(Painter&)> paint) {
    int id = AddOverlay(order, std::move(paint));
    for (Overlay& o : _overlays)
        if (o.id == id) {
            o.withCamera = true;
            o.camera = Ref<Camera>(camera);
        }
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const Overlay& o) { return o.id == id; });
}

size_t RenderSystem::OverlayCount() const { return _overlays.size(); }

// The screen overlays (camera null), or those drawn with one camera.
void RenderSystem::DrawOverlays(Painter& painter, const Camera* camera) {
    // Iterating a copy keeps the loop valid when a callback adds or removes overlays; the id
    // lookup below then skips those removed meanwhile.
    std::vector<Overlay> snapshot = _overlays;
    for (const Overlay& overlay : snapshot) {
        if (overlay.withCamera != (camera != nullptr)) continue;
        if (camera && overlay.camera.Get() != camera) continue;
        bool stillThere = std::any_of(_overlays.begin(), _overlays.end(),
                                      [&](const Overlay& o) { return o.id == overlay.id; });
        if (!stillThere || !*overlay.paint) continue;
        Guarded(painter, "overlay " + std::to_string(overlay.id), [&] { (*overlay.paint)(painter); });
    }
}

std::shared_ptr<Picture> RenderSystem::CaptureFrame() const { return _device->Capture(); }

bool RenderSystem::Screenshot(const std::string& path) const {
    auto frame = CaptureFrame();
    return frame && SavePng(*frame, path);
}

RectF RenderSystem::ScreenAreaInWindow() const {
    Vec2 window = WindowSize();
    // The smaller ratio fits the whole screen. An 800 x 400 screen in a 1000 x 1000 window gets
    // scale 1.25, an area of 1000 x 500 and bars of 250 above and below.
    float scale = std::min(window.x / _screen.width, window.y / _screen.height);
    float w = _screen.width * scale, h = _screen.height * scale;
    return {(window.x - w) * 0.5f, (window.y - h) * 0.5f, w, h};
}

std::optional<Vec2> RenderSystem::WindowToScreen(Vec2 windowPoint) const {
    RectF area = ScreenAreaInWindow();
    if (area.Empty() || !area.Contains(windowPoint)) return std::nullopt;
    float x = (windowPoint.x - area.x) / area.width * _screen.width;
    float yDown = (windowPoint.y - area.y) / area.height * _screen.height;
    // Flips from y down to y up. In that 1000 x 1000 window, point (500, 250) gives x = 400 and
    // yDown = 0, hence (400, 400), the top edge.
    return Vec2{x, _screen.height - yDown};
}

// Inverse of WindowToScreen, but without a bounds check: points off the screen map outside the
// area.
Vec2 RenderSystem::ScreenToWindow(Vec2 screenPoint) const {
    RectF area = ScreenAreaInWindow();
    return {area.x + screenPoint.x / _screen.width * area.width,
            area.y + (_screen.height - screenPoint.y) / _screen.height * area.height};
}

Vec2 RenderSystem::WindowSize() const { return _device->WindowSize(_screen); }

uint32_t RenderSystem::WindowId() const { return _device->WindowId(); }

std::string RenderSystem::RendererName() const { return _device->RendererName(); }

bool RenderSystem::CanOpenWindow(std::string* reason) {
    if (!detail::StartVideo(reason)) return false;
    // Balances the successful StartVideo, as this is only a probe.
    detail::StopVideo();
    return true;
}

}  // namespace engine
