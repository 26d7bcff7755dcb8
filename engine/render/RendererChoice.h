#pragma once
#include <string>

namespace engine {

// What a window's start knows of the display before any OpenGL is loaded.
struct DisplayFacts {
    std::string videoDriver;     // SDL's video driver: "x11", "wayland", ...
    std::string askedRenderer;   // SDL_RENDER_DRIVER, when set
    bool direct = false;         // the X server offers direct rendering (DRI3 or DRI2)
    bool vendorGl = false;       // the X server carries a vendor's own GL (NVIDIA's NV-GLX)
};

// Whether a window should draw with SDL's software renderer rather than OpenGL. On an X server
// without direct rendering or a vendor's GL (Xvfb, a remote display) Mesa's only OpenGL is a CPU
// rasterizer (llvmpipe): no faster than SDL's software renderer, and loading it alone costs about
// 60 MB of code generator. A renderer named in SDL_RENDER_DRIVER is always taken as asked.
bool DrawInSoftware(const DisplayFacts& facts);

// The facts of the default X display; videoDriver as given, the rest false where there is none.
DisplayFacts ReadDisplayFacts(const std::string& videoDriver);

}  // namespace engine
