#pragma once
// Inside engine/render only: what each backend of the render system provides.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Painter.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine::detail {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // The painter over a frame at the screen's size, cleared to background.
    virtual Painter& BeginFrame(const Screen& screen, Color background) = 0;
    // Shows the frame; background fills the bars of a window.
    virtual void EndFrame(Color background) = 0;
    virtual std::shared_ptr<Picture> Capture() const = 0;
    virtual void Resize(const Screen& screen) = 0;
    virtual void SetVSync(bool) {}
    // Whether the display may dim and sleep while the game runs (a window only).
    virtual void SetScreenMaySleep(bool) {}
    // Window size in window points; the logical size where there is no window.
    virtual Vec2 WindowSize(const Screen& screen) const { return screen.Size(); }
    virtual uint32_t WindowId() const { return 0; }
    // SDL's name of the renderer drawing the frames ("software", "opengl", ...).
    virtual std::string RendererName() const { return ""; }
};

// Starts SDL's video; false with the reason when there is no real display. SDL falls back to its
// invisible drivers on its own, so those count only when asked for by SDL_VIDEODRIVER.
bool StartVideo(std::string* reason);
// The counterpart of StartVideo; shuts SDL down entirely once no other module uses it.
void StopVideo();

std::unique_ptr<RenderDevice> MakeNullDevice(const Screen& screen);
std::unique_ptr<RenderDevice> MakeOffscreenDevice(const RenderOptions& options, const Screen& screen);
std::unique_ptr<RenderDevice> MakeWindowDevice(const RenderOptions& options, const Screen& screen);

}  // namespace engine::detail
