#pragma once
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupBase.h"

namespace scenario {

// The whole game started headless on a fresh data directory and logged in, with the developer
// test panel found; keys are scripted and taps are injected into the event system.
class PanelGameTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    explicit PanelGameTest(std::string dataPrefix) : _dataPrefix(std::move(dataPrefix)) {}

    void SetUp() override {
        dataDir = std::make_unique<TempDataDir>(_dataPrefix);
        ResetGameStatics();
        world = std::make_unique<engine::World>();
        auto& input = world->AddSystem<engine::Input>();
        keys = &static_cast<engine::ScriptedInputSource&>(
            input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
        events = &world->AddSystem<engine::EventSystem>(world.get());
        AddSilentGameSystems(*world, dataDir->Path());
        AddHeadlessGamesService(*world, dataDir->Path());
        log = std::make_unique<engine::LogCapture>();
        RegisterGameWithDefaults(*world);
        scenario::RunToGameScene(*world, [this] { Frame(); });
        ASSERT_EQ(world->ActiveScene().BuildIndex(), 1);
        ASSERT_TRUE(FinishLogin(*world, [this] { Frame(); }));

        // The game scene carries the developer panel; it hid itself when login finished.
        panel = world->FindObject("DeveloperCanvas/UnitTest");
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        log.reset();
        world.reset();
        ResetGameStatics();
        dataDir.reset();
    }

    void Frame() {
        world->Workers().WaitIdle();
        world->Frame(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void TapAt(engine::Vec2 at) {
        events->InjectPointer(at, true);
        events->InjectPointer(at, false);
        Frames(30);
    }
    void Tap(engine::SceneObject& object) { TapAt(object.Get<engine::LayoutRect>()->ScreenRect().Center()); }
    // The panel hides itself once login is done, as it did at start-up; it is shown again for
    // each tap, and the tap is handled at the next input poll, before the panel looks again.
    void TapPanel(const std::string& button) {
        panel->SetActive(true);
        Tap(*panel->Find(button));
    }
    void PressBack() {
        keys->PressKey(world->GetTime().UnscaledTime(), engine::Key::Escape, kFrame * 0.5);
        Frames(30);
    }
    std::vector<std::string> ErrorLines() const { return scenario::ErrorLines(*log); }

    std::unique_ptr<TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    engine::ScriptedInputSource* keys = nullptr;
    engine::EventSystem* events = nullptr;
    std::unique_ptr<engine::LogCapture> log;
    engine::SceneObject* panel = nullptr;

private:
    static void ResetGameStatics() {
        Tromlet::Singleton<>::Quitting = false;
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
    }

    std::string _dataPrefix;
};

}  // namespace scenario
