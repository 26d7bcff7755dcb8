/*
 * Gathers facts about the display and judges from them whether a window should draw in software.
 * ReadDisplayFacts does all the asking, while DrawInSoftware reads only the struct it is given, so
 * its rule can be tried with made-up facts.
 */
#include "engine/render/RendererChoice.h"

#include <SDL.h>

namespace engine {

bool DrawInSoftware(const DisplayFacts& facts) {
    // A named renderer settles it before the display counts: "opengl" gives false even on an X
    // server without DRI.
    if (!facts.askedRenderer.empty()) return facts.askedRenderer == "software";
    if (facts.videoDriver != "x11") return false;
    return !facts.direct && !facts.vendorGl;
}

DisplayFacts ReadDisplayFacts(const std::string& videoDriver) {
    DisplayFacts facts;
    facts.videoDriver = videoDriver;
    if (const char* asked = SDL_getenv("SDL_RENDER_DRIVER")) facts.askedRenderer = asked;
    if (videoDriver != "x11") return facts;
    // SDL has libX11 loaded already; asking it keeps the build free of a link to it.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return facts;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Query = int (*)(void*, const char*, int*, int*, int*);
    auto open = reinterpret_cast<Open>(SDL_LoadFunction(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<Close>(SDL_LoadFunction(x11, "XCloseDisplay"));
    auto query = reinterpret_cast<Query>(SDL_LoadFunction(x11, "XQueryExtension"));
    // A missing entry point is treated like a display that will not open.
    void* display = open && close && query ? open(nullptr) : nullptr;
    if (display) {
        auto has = [&](const char* name) {
            int opcode = 0, event = 0, error = 0;
            return query(display, name, &opcode, &event, &error) != 0;
        };
        facts.direct = has("DRI3") || has("DRI2");
        facts.vendorGl = has("NV-GLX");
        // Must come before the unload, because close points into that library.
        close(display);
    } else {
        // Without an answer the GPU path stays as it was.
        facts.direct = true;
    }
    SDL_UnloadObject(x11);
    return facts;
}

}  // namespace engine
