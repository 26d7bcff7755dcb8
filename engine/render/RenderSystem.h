#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Picture.h"
#include "engine/render/RectF.h"
#include "engine/render/Screen.h"

namespace engine {

class World;
namespace detail {
class RenderDevice;
}

enum class RenderBackend {
    Window,     // a desktop window showing the logical screen scaled, with black bars
    Offscreen,  // software drawing into memory at the logical size; screenshots as PNG
    None,       // draws nothing; the screen size is still known
};

struct RenderOptions {
    RenderBackend backend = RenderBackend::None;
    // The logical screen.
    int width = kDefaultScreenWidth;
    int height = kDefaultScreenHeight;
    // Window backend only.
    std::string title = "Kickvane";
    int windowWidth = 0;  // 0: the logical size
    int windowHeight = 0;
    bool resizable = true;
    // Draw with SDL's software renderer even where the GPU is usable (broken drivers, tests).
    bool softwareOnly = false;
    // SDL's software renderer (offscreen, or a window without a usable GPU) keeps stretched
    // pictures ready-made, copies opaque ones without blending and blends translucent fills
    // itself. The frame looks the same either way; false draws everything the plain way.
    bool softwareShortcuts = true;
    // Colour of the screen where no camera draws, and of the bars around it in a window.
    Color background = Color::Black();
};

// Thrown when a backend cannot be started (no display for a window, no memory for the target).
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Draws the world each frame: every active camera in depth order, each with its renderers in
// draw order, then the overlays (the UI canvases) in their order, then shows the frame.
class RenderSystem : public System {
public:
    explicit RenderSystem(RenderOptions options = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Draw(World& world) override;

    // On request, a frame is drawn only when RequestDraw came before it; the rest of the frame
    // loop runs as ever. Drawing keeps no state from one frame to the next (particles and trails
    // advance in their frame calls, layout settles when read), so a frame drawn alone looks the
    // same as one drawn after all the others. Headless runs use it to draw only the frames they save.
    void SetDrawOnRequest(bool onRequest) { _drawOnRequest = onRequest; }
    void RequestDraw() { _drawRequested = true; }
    // Frames drawn so far.
    int64_t FramesDrawn() const { return _framesDrawn; }

    RenderBackend Backend() const { return _options.backend; }
    Screen GetScreen() const { return _screen; }
    // Changes the logical screen; throws std::invalid_argument for a size that is not positive.
    void SetScreenSize(int width, int height);
    // The screen of the world's render system, or the default screen when it has none.
    static Screen ScreenOf(const World& world);

    // Overlays paint over the world in ascending order (equal orders in the order added).
    // An overlay may add and remove overlays while it paints: a removed one is not called again,
    // an added one starts with the next frame.
    int AddOverlay(int order, std::function<void(Painter&)> paint);
    // An overlay drawn with a camera instead: right after that camera's renderers, inside its
    // viewport, so cameras of greater depth and the screen overlays land on top of it. Not drawn
    // while the camera is inactive or gone. Removed with RemoveOverlay.
    int AddCameraOverlay(Camera& camera, int order, std::function<void(Painter&)> paint);
    void RemoveOverlay(int id);
    size_t OverlayCount() const;

    // The last frame drawn, read back; nullptr (logged) for the None backend.
    std::shared_ptr<Picture> CaptureFrame() const;
    bool Screenshot(const std::string& path) const;

    // Window backend: window points (origin top-left, as window events report them) to logical
    // screen pixels (origin bottom-left), nullopt on the bars. Other backends map 1:1 with a flip.
    std::optional<Vec2> WindowToScreen(Vec2 windowPoint) const;
    Vec2 ScreenToWindow(Vec2 screenPoint) const;
    // Where the logical screen shows inside the window, in window points from the top-left.
    RectF ScreenAreaInWindow() const;
    Vec2 WindowSize() const;
    // The platform's id of the window, to match window events; 0 without a window.
    uint32_t WindowId() const;

    // SDL's renderer drawing the frames: "software", "opengl", ...; empty for the None backend.
    // A window whose only OpenGL is a CPU rasterizer (llvmpipe, softpipe, swrast) draws with
    // "software" unless SDL_RENDER_DRIVER names another.
    std::string RendererName() const;

    // Primitives drawn in the last frame.
    int LastDrawCalls() const { return _lastDrawCalls; }

    // Whether a window can be opened here (a display is reachable); reason tells why not.
    static bool CanOpenWindow(std::string* reason = nullptr);

private:
    struct Overlay {
        int id;
        int order;
        std::shared_ptr<std::function<void(Painter&)>> paint;
        bool withCamera = false;
        Ref<Camera> camera;
    };
    void DrawWorld(World& world, Painter& painter);
    void DrawOverlays(Painter& painter, const Camera* camera);

    RenderOptions _options;
    Screen _screen;
    std::unique_ptr<detail::RenderDevice> _device;
    bool _vsync = true;
    bool _screenMaySleep = true;
    std::vector<Overlay> _overlays;
    int _nextOverlayId = 1;
    int _lastDrawCalls = 0;
    bool _drawOnRequest = false;
    bool _drawRequested = false;
    int64_t _framesDrawn = 0;
};

}  // namespace engine
