#pragma once
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"

namespace rendertest {

// A world with a render system, and a few helpers to put things in front of a camera.
struct Stage {
    explicit Stage(engine::RenderBackend backend = engine::RenderBackend::Offscreen, int width = 540, int height = 960)
        : render(world.AddSystem<engine::RenderSystem>(
              engine::RenderOptions{.backend = backend, .width = width, .height = height})) {}
    explicit Stage(const engine::RenderOptions& options) : render(world.AddSystem<engine::RenderSystem>(options)) {}

    engine::Camera& AddCamera(engine::Vec3 position, float size, engine::Color background = engine::Color::Black()) {
        auto& object = world.CreateObject("Camera");
        object.GetTransform().SetPosition(position);
        auto& camera = object.Add<engine::Camera>();
        camera.orthographicSize = size;
        camera.backgroundColor = background;
        return camera;
    }

    // Runs one frame and reads it back.
    std::shared_ptr<engine::Picture> Shoot() {
        world.Frame(0.02f);
        return render.CaptureFrame();
    }

    engine::World world;
    engine::RenderSystem& render;
};

inline std::shared_ptr<engine::Picture> Solid(int width, int height, engine::Rgba8 colour) {
    return std::make_shared<engine::Picture>(width, height, colour);
}

// A pixel of a captured frame by screen coordinates (origin bottom-left).
inline engine::Rgba8 AtScreen(const engine::Picture& frame, int x, int y) {
    return frame.PixelAt(x, frame.Height() - 1 - y);
}

constexpr engine::Rgba8 kRed{255, 0, 0, 255};
constexpr engine::Rgba8 kGreen{0, 255, 0, 255};
constexpr engine::Rgba8 kBlue{0, 0, 255, 255};
constexpr engine::Rgba8 kBlack{0, 0, 0, 255};

}  // namespace rendertest
