/*
 * Renders frames with SDL into a memory surface. Create builds surface, renderer and painter in
 * that order, and Destroy takes them down in reverse; Resize does both. Each frame runs from
 * BeginFrame to EndFrame, and Capture reads back what the renderer holds.
 */
#include <SDL.h>

#include <string>

#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/SdlPainter.h"

namespace engine::detail {

namespace {

// SDL's software renderer drawing into a surface in memory: no display needed, same pictures.
class OffscreenDevice final : public RenderDevice {
public:
    OffscreenDevice(const Screen& screen, bool shortcuts) : _shortcuts(shortcuts) { Create(screen); }
    ~OffscreenDevice() override { Destroy(); }

    Painter& BeginFrame(const Screen& screen, Color background) override {
        _painter->Begin(screen.Size(), background);
        return *_painter;
    }
    void EndFrame(Color) override {
        // The painter finishes its part of the frame before the renderer presents it.
        _painter->Finish();
        SDL_RenderPresent(_renderer);
    }
    std::shared_ptr<Picture> Capture() const override { return ReadTarget(_renderer, _surface->w, _surface->h); }
    std::string RendererName() const override { return "software"; }
    void Resize(const Screen& screen) override {
        Destroy();
        Create(screen);
    }

private:
    void Create(const Screen& screen) {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, kTextureFormat);
        if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
        if (!_renderer) {
            // The message is copied first, since the SDL calls in Destroy may replace it. Destroy
            // is needed here because a constructor that throws never runs its destructor.
            std::string why = SDL_GetError();
            Destroy();
            throw RenderError("render: cannot make an offscreen target of " + std::to_string(screen.width) + " x " +
                              std::to_string(screen.height) + ": " + why);
        }
        _painter = std::make_unique<SdlPainter>(_renderer, screen.Size(), _surface, _shortcuts);
    }
    void Destroy() {
        _painter.reset();  // its textures go before their renderer
        // The renderer draws into the surface, so it goes first. Clearing both pointers lets
        // Destroy run again without freeing twice.
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
        _renderer = nullptr;
        _surface = nullptr;
    }

    bool _shortcuts;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlPainter> _painter;
};

}  // namespace

std::unique_ptr<RenderDevice> MakeOffscreenDevice(const RenderOptions& options, const Screen& screen) {
    return std::make_unique<OffscreenDevice>(screen, options.softwareShortcuts);
}

}  // namespace engine::detail
