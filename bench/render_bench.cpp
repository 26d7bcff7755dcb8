// Cost of drawing one frame: the world through a camera, and the interface over it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace {

using engine::Color;
using engine::Picture;
using engine::Rgba8;
using engine::Vec2;

// Squares are 8 pixels wide, so a 64-pixel picture holds 8 x 8 of them. The integer divisions pick
// the square: pixel (0, 0) gives 0 and takes b, pixel (8, 0) gives 1 and takes a.
std::shared_ptr<Picture> Checker(int size, Rgba8 a, Rgba8 b) {
    auto p = std::make_shared<Picture>(size, size);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) p->SetPixelAt(column, row, ((row / 8 + column / 8) % 2) ? a : b);
    return p;
}

// A camera over the pitch and 100 sprites of 64 x 64 px spread over the screen, every fourth one turned.
struct Scene {
    explicit Scene(engine::RenderBackend backend)
        : render(world.AddSystem<engine::RenderSystem>(engine::RenderOptions{.backend = backend})) {
        auto& camera = world.CreateObject("Camera");
        camera.GetTransform().SetPosition({0, 10, 0});
        camera.Add<engine::Camera>().orthographicSize = 4.8f;
        // The second picture has fully transparent squares and the third half-transparent ones, so
        // the frame includes blending as well as opaque pixels.
        pictures = {Checker(64, {255, 0, 0, 255}, {255, 255, 255, 255}), Checker(64, {0, 128, 0, 255}, {0, 0, 0, 0}),
                    Checker(64, {0, 0, 255, 255}, {255, 255, 0, 128}), Checker(64, {40, 40, 40, 255}, {90, 90, 90, 255})};
        for (int i = 0; i < 100; ++i) {
            auto& o = world.CreateObject("Sprite");
            // Ten columns by ten rows on the ground plane: x runs from -2.4 to 2.37 and z from
            // -4.3 to 4.25.
            o.GetTransform().SetPosition({-2.4f + (i % 10) * 0.53f, 0, -4.3f + (i / 10) * 0.95f});
            // Sprite 4 is turned by 60 degrees and sprite 8 by 120; multiples of 24 come to whole
            // turns and look unturned.
            if (i % 4 == 0) o.GetTransform().SetEulerAngles({0, 15.0f * i, 0});
            auto& r = o.Add<engine::SpriteRenderer>();
            r.sprite = engine::Sprite(pictures[i % pictures.size()], 100);
            // With four pictures and three sorting orders, a pairing of the two comes back only
            // every 12 sprites.
            r.sortingOrder = i % 3;
        }
    }

    // 200 interface images on one canvas: half drawn from pictures, half plain panels.
    void AddInterface() {
        auto& canvas = world.CreateObject("Canvas");
        canvas.Add<engine::Canvas>();
        for (int i = 0; i < 200; ++i) {
            auto& o = world.CreateObject("Element", &canvas);
            auto& rect = o.Add<engine::LayoutRect>();
            rect.SetSizeDelta({90, 60});
            // Steps of 100 across and 90 down are larger than the 90 x 60 elements, so neighbours
            // do not overlap.
            rect.SetAnchoredPosition({-450.0f + (i % 10) * 100, -900.0f + (i / 10) * 90});
            auto& image = o.Add<engine::UiImage>();
            // Only even i gets here, so i is halved before the remainder: 0, 2, 4, 6 give pictures
            // 0, 1, 2, 3, where i % 4 would reach only 0 and 2.
            if (i % 2 == 0) image.sprite = engine::Sprite(pictures[(i / 2) % pictures.size()], 100);
            image.color = Color(1, 1, 1, 0.9f);
        }
    }

    // Must stay declared before render: members are initialised in declaration order, and render
    // is bound to a system created inside this world.
    engine::World world;
    engine::RenderSystem& render;
    std::vector<std::shared_ptr<Picture>> pictures;
};

// The scene must be complete before this call, interface or overlay included, so that the untimed
// first frame absorbs its one-off work.
void Run(benchmark::State& state, Scene& scene) {
    scene.world.Frame(1 / 60.0f);  // textures made, layout settled
    for (auto _ : state) scene.world.Frame(1 / 60.0f);
    // Read once after the loop, so it describes the last frame and is not a sum over the run.
    state.counters["draws"] = scene.render.LastDrawCalls();
    state.SetItemsProcessed(state.iterations());
}

void BM_OffscreenFrame_100Sprites(benchmark::State& state) {
    Scene scene(engine::RenderBackend::Offscreen);
    Run(state, scene);
}
BENCHMARK(BM_OffscreenFrame_100Sprites)->Unit(benchmark::kMicrosecond);

void BM_OffscreenFrame_100Sprites_200UiImages(benchmark::State& state) {
    Scene scene(engine::RenderBackend::Offscreen);
    scene.AddInterface();
    Run(state, scene);
}
BENCHMARK(BM_OffscreenFrame_100Sprites_200UiImages)->Unit(benchmark::kMicrosecond);

// The same amount of interface as raw painter calls, without the UI tree's layout.
void BM_OffscreenFrame_100Sprites_200PainterCalls(benchmark::State& state) {
    Scene scene(engine::RenderBackend::Offscreen);
    // All the painted pictures share this one icon, whereas AddInterface cycles through four. The
    // lambda copies the shared pointer and so keeps the picture alive for as long as the overlay
    // exists.
    std::shared_ptr<Picture> icon = scene.pictures[0];
    scene.render.AddOverlay(0, [icon](engine::Painter& p) {
        for (int i = 0; i < 200; ++i) {
            // Laid out in pixels: the last rectangle, i = 199, starts at (482, 898) and ends at
            // (527, 928), within the 540 x 960 frame.
            engine::RectF r{5.0f + (i % 10) * 53, 5.0f + (i / 10) * 47, 45, 30};
            if (i % 2 == 0)
                p.DrawPicture(*icon, r, Color(1, 1, 1, 0.9f));
            else
                p.FillRect(r, Color(0.2f, 0.3f, 0.8f, 0.9f));
        }
    });
    Run(state, scene);
}
BENCHMARK(BM_OffscreenFrame_100Sprites_200PainterCalls)->Unit(benchmark::kMicrosecond);

// Everything but the pixels: what a headless scenario run pays per frame for drawing.
void BM_HeadlessFrame_100Sprites_200UiImages(benchmark::State& state) {
    Scene scene(engine::RenderBackend::None);
    scene.AddInterface();
    Run(state, scene);
}
BENCHMARK(BM_HeadlessFrame_100Sprites_200UiImages)->Unit(benchmark::kMicrosecond);

}  // namespace
