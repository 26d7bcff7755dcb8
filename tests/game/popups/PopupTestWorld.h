#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "game/data/DataSelf.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Singleton.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupLook.h"

namespace popup_test {

// A headless world with scripted keys, the pointer event system, a popup canvas and a phrase
// table of its own; the popup stack is shared by the process, so every test starts it empty.
struct PopupWorld : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::ScriptedInputSource& keys =
        static_cast<engine::ScriptedInputSource&>(input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
    engine::EventSystem& events = world.AddSystem<engine::EventSystem>(&world);
    engine::SceneObject& canvas = world.CreateObject("PopupCanvas");
    std::filesystem::path textDir;

    PopupWorld() {
        // The last test's shutdown marked the process as quitting, which turns singleton lookups off.
        Tromlet::Singleton<>::Quitting = false;
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
        canvas.Add<engine::Canvas>().SetScreenSize(engine::Vec2{1080, 1920});
    }
    ~PopupWorld() override {
        world.Shutdown();
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
        if (!textDir.empty()) std::filesystem::remove_all(textDir);
    }

    // An English table with these phrases, as a JSON object's members.
    void UsePhrases(const std::string& members) {
        textDir = std::filesystem::temp_directory_path() /
                  ("kv-popups-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(textDir);
        std::ofstream(textDir / "English.json") << "{" << members << "}";
        auto& localization = world.CreateObject("Localization").Add<engine::Localization>();
        localization.SetDirectory(textDir.string());
        ASSERT_TRUE(localization.SetLanguage("English"));
        Tromlet::DataSelf::GetInstance()->Localization = &localization;
    }

    // A started game screen with the given device fact; switched off so that it runs no login.
    Tromlet::GameScreen& UseGameScreen(bool isTv) {
        engine::SceneObject& object = world.CreateObject("GameScreen");
        object.SetActive(false);
        auto& screen = object.Add<Tromlet::GameScreen>();
        screen.SetEnabled(false);
        object.SetActive(true);
        screen.IsAndroidTv = isTv;
        screen.IsInitialize = true;
        return screen;
    }

    // The game's own phrase table.
    engine::Localization& UseGamePhrases() {
        auto& localization = world.CreateObject("Localization").Add<engine::Localization>();
        localization.SetDirectory(std::string(KV_ASSET_DIR) + "/text");
        EXPECT_TRUE(localization.SetLanguage("English"));
        Tromlet::DataSelf::GetInstance()->Localization = &localization;
        return localization;
    }

    template <class T>
    T& Make(const std::string& address) {
        T* popup = world.Instantiate(address, &canvas).template Get<T>();
        EXPECT_NE(popup, nullptr) << address;
        return *popup;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    // Long enough for any open or close transition to end.
    void Settle() { Frames(int((Tromlet::PopupLook::OPEN_SECONDS + 0.1f) / kFrame) + 1); }
    // Down for one frame, then up again, so the next press is a new one.
    void Press(engine::Key key) {
        keys.PressKey(world.GetTime().UnscaledTime(), key, kFrame * 0.5);
        Frames(3);
    }
    void PressBack() { Press(engine::Key::Escape); }
    // A tap on the middle of the button, as a player's finger would land.
    void Tap(engine::SceneObject& object) {
        engine::Vec2 at = object.Get<engine::LayoutRect>()->ScreenRect().Center();
        events.InjectPointer(at, true);
        events.InjectPointer(at, false);
        events.ProcessPending();
    }
    size_t StackSize() const { return Tromlet::PopupBase::PopupStack.size(); }
    Tromlet::PopupBase* Top() const {
        return Tromlet::PopupBase::PopupStack.empty() ? nullptr : Tromlet::PopupBase::PopupStack.back().Get();
    }
};

}  // namespace popup_test
