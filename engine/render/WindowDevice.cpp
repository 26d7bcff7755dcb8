/*
 * Runs a desktop window that shows frames drawn at the logical screen size. Each frame goes from
 * BeginFrame, which aims the renderer at an offscreen texture and hands out the painter, to
 * EndFrame, which scales that texture into the window and presents it. StartVideo and StopVideo
 * bracket SDL's video subsystem, and a device holds one such start for its lifetime. Window,
 * renderer, frame texture and painter depend on each other in that order, so they are taken down
 * in reverse.
 */
#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RendererChoice.h"
#include "engine/render/WindowFit.h"
#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/SdlPainter.h"

namespace engine::detail {

namespace {

bool GpuIsSoftware();

// A desktop window. The frame is drawn into a texture of the logical size, then shown scaled
// to fit the window with bars, so window events map to the screen by plain arithmetic and the
// frame can be read back at its own size.
class WindowDevice final : public RenderDevice {
public:
    WindowDevice(const RenderOptions& options, const Screen& screen) : _shortcuts(options.softwareShortcuts) {
        std::string why;
        // Nothing has been taken yet, so this throws directly instead of going through Fail.
        if (!StartVideo(&why)) throw RenderError("render: no display for a window: " + why);
        _videoStarted = true;
        int w = options.windowWidth > 0 ? options.windowWidth : screen.width;
        int h = options.windowHeight > 0 ? options.windowHeight : screen.height;
        // A window asked for by the screen's size alone must fit the display it opens on.
        SDL_Rect usable{};
        // Giving one side alone skips the fitting: a width of 800 with no height opens 800 by the
        // screen's height.
        if (options.windowWidth <= 0 && options.windowHeight <= 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            Vec2 fit = FirstWindowSize({float(w), float(h)}, {float(usable.w), float(usable.h)});
            w = static_cast<int>(fit.x);
            h = static_cast<int>(fit.y);
        }
        Uint32 flags = options.resizable ? SDL_WINDOW_RESIZABLE : 0;
        _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!_window) Fail("cannot open a window");
        // Needs the video subsystem running, since the check asks SDL for its current driver.
        bool software = options.softwareOnly || GpuIsSoftware();
        if (!software)
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // Otherwise SDL shows a software window's pixels through an OpenGL texture of its own,
        // which loads the very rasterizer the software renderer was chosen to avoid.
        if (software) SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        // Also the fallback when no accelerated renderer could be made.
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!_renderer) Fail("cannot draw in the window");
        CreateFrame(screen);
    }
    ~WindowDevice() override { Destroy(); }

    Painter& BeginFrame(const Screen& screen, Color background) override {
        // The target is set before Begin, which clears at once unless the painter's software
        // shortcuts are on.
        SDL_SetRenderTarget(_renderer, _frame);
        _painter->Begin(screen.Size(), background);
        return *_painter;
    }

    void EndFrame(Color background) override {
        // A frame in which nothing was drawn may still have its clear waiting; it has to run while
        // the frame texture is the target, or it would land on the window.
        _painter->Finish();
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_Color c = ToSdlColor(background);
        // The bars are opaque whatever the background's alpha.
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
        SDL_RenderClear(_renderer);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(_renderer, &ow, &oh);
        RectF area = Fit(Vec2(static_cast<float>(ow), static_cast<float>(oh)));
        SDL_Rect to{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                    static_cast<int>(std::lround(area.width)), static_cast<int>(std::lround(area.height))};
        SDL_RenderCopy(_renderer, _frame, nullptr, &to);
        SDL_RenderPresent(_renderer);
    }

    // Reads the frame texture, not the window, so the picture has the logical size and no bars.
    // The previous target is put back so that drawing already under way continues where it was.
    std::shared_ptr<Picture> Capture() const override {
        SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
        SDL_SetRenderTarget(_renderer, _frame);
        auto picture = ReadTarget(_renderer, _width, _height);
        SDL_SetRenderTarget(_renderer, previous);
        return picture;
    }

    // Changes the logical frame only; the window keeps its size. A painter reference from an
    // earlier BeginFrame is invalid afterwards, and the new painter starts with an empty texture
    // cache.
    void Resize(const Screen& screen) override {
        _painter.reset();
        SDL_DestroyTexture(_frame);
        _frame = nullptr;
        CreateFrame(screen);
    }

    void SetVSync(bool on) override {
        if (SDL_RenderSetVSync(_renderer, on ? 1 : 0) != 0)
            Log::Warning(std::string("render: cannot switch vertical sync: ") + SDL_GetError());
    }

    void SetScreenMaySleep(bool maySleep) override {
        if (maySleep)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }

    Vec2 WindowSize(const Screen&) const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    uint32_t WindowId() const override { return SDL_GetWindowID(_window); }
    std::string RendererName() const override {
        SDL_RendererInfo info{};
        return SDL_GetRendererInfo(_renderer, &info) == 0 && info.name ? info.name : "";
    }

private:
    // Largest centred area with the frame's proportions. A 540 x 960 frame in a 1080 x 1080 output
    // scales by min(2, 1.125) = 1.125 to 607.5 x 1080, leaving 236.25 on either side.
    RectF Fit(Vec2 outer) const {
        float scale = std::min(outer.x / _width, outer.y / _height);
        float w = _width * scale, h = _height * scale;
        return {(outer.x - w) * 0.5f, (outer.y - h) * 0.5f, w, h};
    }
    void CreateFrame(const Screen& screen) {
        _width = screen.width;
        _height = screen.height;
        _frame = SDL_CreateTexture(_renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, _width, _height);
        if (!_frame) Fail("cannot make the frame texture");
        SDL_SetTextureScaleMode(_frame, SDL_ScaleModeLinear);
        // With no target surface passed, translucent fills go through SDL; the painter's other
        // software shortcuts still apply.
        _painter = std::make_unique<SdlPainter>(_renderer, screen.Size(), nullptr, _shortcuts);
    }
    // The error text is copied first because the teardown calls SDL again. Destroy is needed here
    // since a constructor that throws never gets its destructor run; after a failed Resize the
    // destructor does run, and finds the fields already cleared.
    [[noreturn]] void Fail(const char* what) {
        std::string why = SDL_GetError();
        Destroy();
        throw RenderError(std::string("render: ") + what + ": " + why);
    }
    // The painter goes first because its cached textures belong to the renderer, and destroying a
    // renderer frees its textures.
    void Destroy() {
        _painter.reset();
        if (_frame) SDL_DestroyTexture(_frame);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_window) SDL_DestroyWindow(_window);
        if (_videoStarted) StopVideo();
        _frame = nullptr;
        _renderer = nullptr;
        _window = nullptr;
        _videoStarted = false;
    }

    bool _shortcuts;
    bool _videoStarted = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _frame = nullptr;
    int _width = 0;
    int _height = 0;
    std::unique_ptr<SdlPainter> _painter;
};

bool GpuIsSoftware() {
    const char* driver = SDL_GetCurrentVideoDriver();
    DisplayFacts facts = ReadDisplayFacts(driver ? driver : "");
    if (!DrawInSoftware(facts)) return false;
    Log::Info("render: the display has no direct rendering, so OpenGL would run on the CPU; "
              "drawing with SDL's software renderer");
    return true;
}

}  // namespace

namespace {

bool StartVideoOnce(std::string* reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = SDL_GetError();
        return false;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // SDL can settle on a driver that shows nothing. That counts as a failure unless
    // SDL_VIDEODRIVER names that very driver, so "dummy" passes when asked for and is refused when
    // merely fallen back on.
    bool invisible = driver == "offscreen" || driver == "dummy";
    std::string why;
    if (invisible && !(asked && driver == asked))
        why = "only SDL's invisible '" + driver + "' video driver is available";
    else if (SDL_GetNumVideoDisplays() <= 0)
        why = "no video display";
    if (why.empty()) return true;
    // Gives back the start made above, so a false result leaves the caller nothing to stop.
    StopVideo();
    if (reason) *reason = why;
    return false;
}

}  // namespace

// Each true result must be matched by one StopVideo. The reason may be null; it can hold text from
// a failed attempt even when a later one succeeds, so it means something only after false.
bool StartVideo(std::string* reason) {
    // A display server that is there but busy (a loaded machine, a server just started) can
    // refuse one connection; with a display named, it is asked again a moment later.
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const int attempts = (display && *display) || (wayland && *wayland) ? 3 : 1;
    for (int i = 1;; ++i) {
        if (StartVideoOnce(reason)) return true;
        // Checked before the delay, so three failed attempts wait 200 ms in all, not 300.
        if (i == attempts) return false;
        SDL_Delay(100);
    }
}

// SDL counts subsystem starts, so video stays up while another start is outstanding. The full quit
// waits until no subsystem is left, or it would end those still in use, such as audio.
void StopVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL keeps some helpers (its D-Bus link among them) until SDL_Quit.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

std::unique_ptr<RenderDevice> MakeWindowDevice(const RenderOptions& options, const Screen& screen) {
    return std::make_unique<WindowDevice>(options, screen);
}

}  // namespace engine::detail
