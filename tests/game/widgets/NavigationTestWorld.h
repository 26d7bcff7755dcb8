#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Singleton.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/MenuSelector.h"

namespace navigation_test {

// A world with scripted keys and a game screen whose device facts the test sets. The screen is
// switched off at once so that it never starts the login: only its facts are read.
struct NavigationWorld : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::ScriptedInputSource& keys =
        static_cast<engine::ScriptedInputSource&>(input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
    Tromlet::GameScreen* screen = nullptr;

    NavigationWorld() {
        Tromlet::Singleton<>::Quitting = false;
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
        engine::SceneObject& screenObject = world.CreateObject("GameScreen");
        screenObject.SetActive(false);
        screen = &screenObject.Add<Tromlet::GameScreen>();
        screen->SetEnabled(false);
        screenObject.SetActive(true);
        screen->IsAndroidTv = true;
        screen->IsInitialize = true;
    }
    ~NavigationWorld() override {
        world.Shutdown();
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
    }

    // A navigable button with its marker, not selected.
    Tromlet::MenuSelector& MakeSelector(const std::string& name, int* clicks = nullptr) {
        engine::SceneObject& object = world.CreateObject(name);
        auto& button = object.Add<engine::Button>();
        if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
        engine::SceneObject& marker = world.CreateObject("Select", &object);
        marker.SetActive(false);
        auto& selector = object.Add<Tromlet::MenuSelector>();
        selector.SelectObject = &marker;
        selector.ClickAction = &button;
        return selector;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    // Down for one frame, then up again, so the next press is a new one.
    void Press(engine::Key key) {
        keys.PressKey(world.GetTime().UnscaledTime(), key, kFrame * 0.5);
        Frames(3);
    }
};

inline Tromlet::MenuSelector* LinkOf(const Tromlet::MenuSelector& selector, Tromlet::Enum::SelectDirection direction) {
    for (auto& link : selector.Link)
        if (link.Direction == direction) return link.Selector.Get();
    return nullptr;
}

}  // namespace navigation_test
