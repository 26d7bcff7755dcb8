/*
 * Builds a pitch with two children and two loose objects whose components poll the Input system
 * every frame. What TapLogger counts reaches a scene dump through DescribeDemoComponent. Harness
 * tests match the log lines and positions made here, so a change of wording or numbers breaks
 * them.
 */
#include "DemoScene.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace kickvane {
namespace {

std::string Number(float v) {
    char buffer[32];
    // to_chars gives the shortest text that reads back as the same float, so 270 is logged as
    // "270" and not "270.000000".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : "?";
}

}  // namespace

void TapLogger::OnFrame() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    for (int i = 0; i < input->TouchCount(); ++i) {
        const engine::Touch& t = input->GetTouch(i);
        // A touch counts in its first phase alone, so a held finger is one tap, not one per frame.
        if (t.phase != engine::TouchPhase::Began) continue;
        ++_taps;
        _lastTapCount = t.tapCount;
        GetTransform().SetPosition({t.position.x, t.position.y, 0});
        engine::Log::Info("tap " + std::to_string(t.tapCount) + " at (" + Number(t.position.x) + ", " +
                          Number(t.position.y) + ")");
    }
}

void BackKeyQuit::OnFrame() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input || !input->KeyDown(engine::Key::Escape)) return;
    engine::Log::Info("back key: quitting");
    GetWorld().Quit();
}

void RegisterDemoScene(engine::World& world) {
    world.RegisterScene(0, "Demo", [](engine::Scene& scene) {
        engine::SceneObject& pitch = scene.Create("Pitch");
        pitch.GetTransform().SetPosition({0, 0, 10});
        engine::SceneObject& ball = scene.Create("Ball", &pitch);
        // Local to the pitch: with the pitch at z 10, the ball stands at z 7 in the world.
        ball.GetTransform().SetLocalPosition({0, 0.5f, -3});
        engine::SceneObject& goal = scene.Create("Goal", &pitch);
        goal.GetTransform().SetLocalPosition({0, 0, 6});
        // Gives the dump an inactive object to report.
        goal.SetActive(false);
        scene.Create("TapMarker").Add<TapLogger>();
        scene.Create("BackKey").Add<BackKeyQuit>();
    });
}

void DescribeDemoComponent(const engine::Component& component, engine::JsonValue& entry) {
    if (auto* logger = dynamic_cast<const TapLogger*>(&component)) {
        entry["taps"] = logger->Taps();
        entry["lastTapCount"] = logger->LastTapCount();
    }
}

}  // namespace kickvane
