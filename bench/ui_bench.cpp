#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace {

using engine::LayoutRect;
using engine::SceneObject;
using engine::Vec2;

// A shop-like screen: 10 rows of 20 elements (200 in all), each a tinted image with a button,
// every fifth one with a label, under a panel that the benchmarks move or resize.
struct Screen {
    explicit Screen(bool draw) {
        if (draw) render = &world.AddSystem<engine::RenderSystem>(engine::RenderOptions{.backend = engine::RenderBackend::Offscreen});
        events = &world.AddSystem<engine::EventSystem>(&world);
        auto& canvasObject = world.CreateObject("Canvas");
        canvasObject.Add<engine::Canvas>();
        auto& panelObject = world.CreateObject("Panel", &canvasObject);
        panel = &panelObject.Add<LayoutRect>();
        panel->SetAnchors({0, 0}, {1, 1});
        panel->SetSizeDelta({-40, -40});
        for (int row = 0; row < 10; ++row) {
            auto& rowObject = world.CreateObject("Row" + std::to_string(row), &panelObject);
            auto& rowRect = rowObject.Add<LayoutRect>();
            rowRect.SetAnchors({0, 1 - (row + 1) / 10.0f}, {1, 1 - row / 10.0f});
            rowRect.SetSizeDelta({0, -10});
            for (int i = 0; i < 20; ++i) {
                auto& item = world.CreateObject("Item" + std::to_string(i), &rowObject);
                auto& rect = item.Add<LayoutRect>();
                rect.SetAnchors({i / 20.0f, 0}, {(i + 1) / 20.0f, 1});
                rect.SetSizeDelta({-6, -6});
                item.Add<engine::UiImage>().color = engine::Color(0.2f + 0.04f * i, 0.3f, 0.1f * row, 1);
                item.Add<engine::Button>();
                if (i % 5 == 0) {
                    auto& text = world.CreateObject("Label", &item);
                    text.Add<LayoutRect>().Stretch();
                    auto& label = text.Add<engine::Label>();
                    label.SetText(std::to_string(row * 20 + i));
                    label.SetFontSize(28);
                    label.SetAlignment(engine::TextAlignment::MiddleCenter);
                    label.raycastTarget = false;
                }
                items.push_back(&rect);
            }
        }
    }
    engine::World world;
    engine::RenderSystem* render = nullptr;
    engine::EventSystem* events = nullptr;
    LayoutRect* panel = nullptr;
    std::vector<LayoutRect*> items;
};

// Resizing the panel moves all 200 rectangles; settling each one and reading its screen box, one
// query at a time as game code does (each settles its parents too), or in one pass as drawing does.
void BM_UiLayout200(benchmark::State& state) {
    Screen screen(false);
    const bool onePass = state.range(0) != 0;
    float grow = 0;
    for (auto _ : state) {
        grow = grow > 100 ? 0 : grow + 1;
        screen.panel->SetSizeDelta({-40 - grow, -40 + grow});
        float sum = 0;
        if (onePass) {
            engine::LayoutPass pass;
            for (LayoutRect* rect : screen.items) sum += rect->ScreenRect().x;
        } else {
            for (LayoutRect* rect : screen.items) sum += rect->ScreenRect().x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(screen.items.size()));
}
BENCHMARK(BM_UiLayout200)->ArgName("onePass")->Arg(0)->Arg(1);

// Every graphic under a point, topmost first, over the 200 elements.
void BM_UiRaycastAll200(benchmark::State& state) {
    Screen screen(false);
    std::vector<Vec2> points;
    for (int i = 0; i < 16; ++i) points.push_back({20.0f + 31 * i, 40.0f + 55 * i});
    size_t k = 0;
    for (auto _ : state) {
        auto hits = screen.events->RaycastAll(points[k++ % points.size()]);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_UiRaycastAll200);

// A tap (down and up) routed to a button among the 200.
void BM_UiTap200(benchmark::State& state) {
    Screen screen(false);
    int clicks = 0;
    for (LayoutRect* rect : screen.items) rect->Owner().Get<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    Vec2 at = screen.items[87]->ScreenRect().Center();
    for (auto _ : state) {
        screen.events->InjectPointer(at, true);
        screen.events->InjectPointer(at, false);
        screen.events->ProcessPending();
    }
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_UiTap200);

// A whole offscreen frame drawing the 200 elements and 40 labels.
void BM_UiOffscreenFrame200(benchmark::State& state) {
    Screen screen(true);
    screen.world.Frame(1 / 60.0f);  // first frame draws the glyphs once
    for (auto _ : state) screen.world.Frame(1 / 60.0f);
    state.counters["draw calls"] = screen.render->LastDrawCalls();
}
BENCHMARK(BM_UiOffscreenFrame200)->Unit(benchmark::kMillisecond);

// Best fit of a long question into a popup's box: the sizes are bisected, each one laid out.
void BM_LabelBestFit(benchmark::State& state) {
    Screen screen(false);
    auto& object = screen.world.CreateObject("Question", &screen.panel->Owner());
    object.Add<LayoutRect>().SetSizeDelta({567, 300});
    auto& label = object.Add<engine::Label>();
    label.SetBestFit(true, 10, 35);
    const std::string texts[2] = {
        "Do you really want to leave the game now? The round you are playing will be lost.",
        "Do you really want to leave the game? The round you are playing now will be lost."};
    int k = 0;
    for (auto _ : state) {
        label.SetText(texts[k++ & 1]);
        benchmark::DoNotOptimize(label.ShownSize());
    }
}
BENCHMARK(BM_LabelBestFit);

}  // namespace
