/*
 * Checks the choice between software and OpenGL drawing, first as a plain decision on made-up
 * display facts, then on a real window. The window test works out the expected choice from the
 * live display, compares it with the renderer in use, and looks through the process's loaded
 * libraries for OpenGL. It then asks for OpenGL through the environment, which is put back
 * afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "LeakChecks.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RendererChoice.h"

namespace {

using engine::DisplayFacts;
using engine::RenderBackend;
using engine::RenderOptions;
using engine::RenderSystem;

TEST(RendererChoiceTest, SoftwareOnlyWhereOpenGlWouldRunOnTheCpu) {
    struct Case {
        const char* what;
        DisplayFacts facts;
        bool software;
    };
    // The first and fifth rows differ only in the renderer asked for, which alone turns the answer
    // from software to not.
    const Case cases[] = {
        {"X server without direct rendering (Xvfb, remote)", {"x11", "", false, false}, true},
        {"X server with DRI3 or DRI2 (Mesa on a GPU)", {"x11", "", true, false}, false},
        {"NVIDIA's own GL, no DRI", {"x11", "", false, true}, false},
        {"Wayland is left to SDL", {"wayland", "", false, false}, false},
        {"a renderer asked for is taken", {"x11", "opengl", false, false}, false},
        {"software asked for on a GPU", {"x11", "software", true, false}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::DrawInSoftware(c.facts), c.software) << c.what;
}

bool OpenGlDriverLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            for (const char* gl : {"libGLX", "libGL.so", "_dri.so", "libLLVM"})
                if (name.find(gl) != std::string::npos) *static_cast<bool*>(out) = true;
            // Zero lets the walk go on to the next library; any other value would end it.
            return 0;
        },
        &found);
    return found;
}

class ScopedRenderDriver {
public:
    explicit ScopedRenderDriver(const char* value) {
        // Copied into a string because setenv may invalidate the pointer getenv gave. An empty
        // optional means the variable was unset, so the destructor removes it.
        if (const char* old = std::getenv("SDL_RENDER_DRIVER")) _old = old;
        setenv("SDL_RENDER_DRIVER", value, 1);
    }
    ~ScopedRenderDriver() {
        if (_old)
            setenv("SDL_RENDER_DRIVER", _old->c_str(), 1);
        else
            unsetenv("SDL_RENDER_DRIVER");
    }

private:
    std::optional<std::string> _old;
};

// Through the real window start: the renderer drawing the frames is the one the display's facts call for.
TEST(RendererChoiceTest, TheWindowDrawsWithTheChosenRenderer) {
    std::string why;
    if (!RenderSystem::CanOpenWindow(&why)) GTEST_SKIP() << "no display to open a window on (" << why << ")";
    {
        // The software case has to run before OpenGL is asked for: libraries pinned by
        // KeepWindowLibrariesLoaded stay until exit and would still be found.
        engine::World world;
        auto& render = world.AddSystem<RenderSystem>(RenderOptions{.backend = RenderBackend::Window});
        rendertest::KeepWindowLibrariesLoaded();
        world.Frame(0.02f);
        bool software = engine::DrawInSoftware(engine::ReadDisplayFacts(SDL_GetCurrentVideoDriver()));
        if (software) {
            EXPECT_EQ(render.RendererName(), "software");
            // Neither the choice nor showing the frame loads OpenGL: that is the memory saved.
            EXPECT_FALSE(OpenGlDriverLoaded());
        } else
            EXPECT_NE(render.RendererName(), "software");
    }
    {
        // Declared before the world, so the variable is set when the window starts and restored
        // only after the world is destroyed.
        ScopedRenderDriver asked("opengl");
        engine::World world;
        auto& render = world.AddSystem<RenderSystem>(RenderOptions{.backend = RenderBackend::Window});
        rendertest::KeepWindowLibrariesLoaded();
        world.Frame(0.02f);
        // Where OpenGL cannot start at all SDL falls back to software; otherwise the asked one draws.
        if (render.RendererName() != "software") EXPECT_EQ(render.RendererName(), "opengl");
    }
}

}  // namespace
