/*
 * Builds the surroundings the tutorial needs and leaves the tutorial itself for the test to start.
 * The audio system and the templates come first, then the asset entries, then the init data, which
 * goes into the static data before the sounds load, and last the phrases. The popup stack and its
 * closing flag are static and outlive a test, so they are reset both before and after each one.
 * The helpers run Initialize to its first step, count click sounds and build a sample screen.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/GameInitData.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupBase.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialTemplates.h"
#include "tests/game/framework/HubTestWorld.h"

// The hub over a fresh asset root with the tutorial's templates, the shipped tutorial tables, the
// game's phrases and silent sound; the tutorial is not initialised yet.
class TutorialTestWorld : public HubTestWorld {
protected:
    void SetUp() override {
        HubTestWorld::SetUp();
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
        silent = world->AddSystem<engine::AudioSystem>(*world, std::make_unique<engine::SilentBackend>())
                     .BackendAs<engine::SilentBackend>();
        Tromlet::RegisterTutorialTemplates(*world);
        // These addresses must be the names under which the templates are registered, or an aid
        // cannot be instantiated.
        for (const char* address : {"TutorialCanvas", "TutorialBox", "TutorialArrow", "TutorialMask", "TutorialOverlay"})
            loader->AddEntry(address, "template");
        AddAsset("GameInitData", "GameInitData", "data/GameInitData.json", ShippedFile("data/GameInitData.json"));
        for (Tromlet::Enum::Sound sound : Tromlet::Enum::Values<Tromlet::Enum::Sound>()) {
            std::string name = Tromlet::Enum::Name(sound);
            // A tenth of a second is short enough for a click to die away within a few frames,
            // which lets a test tell a new click from the last one.
            AddAsset(name, "sound", "sounds/" + name + ".wav", SilentWav(0.1));
        }
        hub = Tromlet::Manager::GetInstance();
        tutorial = hub->Tutorial.Get();
        auto init = hub->Addressable->LoadAssetAsync<Tromlet::GameInitData>("GameInitData");
        RunUntilDone(init);
        shipped = init.Result();
        // A plain view of the shipped data. The shared pointer beside it keeps the data alive even
        // when a test puts other tables into the static data.
        tables = shipped.get();
        Tromlet::DataStatic::GetInstance()->InitData = shipped;
        auto sounds = hub->Audio->LoadAssetAsync(*hub->Addressable);
        RunUntilDone(sounds);

        auto& localization = world->CreateObject("Localization").Add<engine::Localization>();
        localization.SetDirectory(std::string(KV_ASSET_DIR) + "/text");
        // Tests compare the box's text with translated phrases, so a language that fails to load
        // ends the set-up here.
        ASSERT_TRUE(localization.SetLanguage("English"));
        Tromlet::DataSelf::GetInstance()->Localization = &localization;
    }
    void TearDown() override {
        // Emptied before the base class takes the world down, so that the next test does not start
        // with entries for popups of this world.
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
        HubTestWorld::TearDown();
    }

    // Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened gives an
    // empty string and no error at this point.
    static std::string ShippedFile(const std::string& relative) {
        std::ifstream in(std::string(KV_ASSET_DIR) + "/" + relative, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // For tests that expect success. A failed load throws from Result(), so tests of failures call
    // the manager's Initialize themselves. The extra frame lets the first step's hook run, and the
    // calls are cleared after it. Calling this again restarts the tutorial at its first step.
    void Initialize() {
        auto task = tutorial->Initialize();
        RunUntilDone(task);
        ASSERT_TRUE(task.Result());
        Frames(1);
        silent->ClearCalls();
    }

    // The times the click sound started since the last clear.
    int ClickSounds() {
        // Counts the click voices still audible after one more frame. Ask soon after the click,
        // and let an earlier click die away first, or it is counted too.
        Frames(1);
        int n = 0;
        for (const auto& heard : silent->Audible()) n += heard == "ClickButton";
        return n;
    }

    // A screen in the game scene: a canvas with a panel of three controls, the middle one a
    // highlightable button 200 x 100 at (100, -50) with a picture of its own.
    engine::SceneObject& MakeScreen() {
        engine::SceneObject& screen = world->CreateObject("Screen");
        screen.Add<engine::Canvas>();
        engine::SceneObject& panel = world->CreateObject("Panel", &screen);
        panel.Add<engine::LayoutRect>().SetSizeDelta({800, 800});
        // The order of creation gives the sibling indexes 0, 1 and 2, which tests use to see that
        // a control returns to its old place. The three share one rectangle, because their order
        // matters here and their positions do not.
        for (const char* name : {"Before", "Play", "After"}) {
            engine::SceneObject& control = world->CreateObject(name, &panel);
            auto& rect = control.Add<engine::LayoutRect>();
            rect.SetSizeDelta({200, 100});
            rect.SetAnchoredPosition({100, -50});
            control.Add<engine::UiImage>();
        }
        return screen;
    }

    engine::SilentBackend* silent = nullptr;
    Tromlet::Manager* hub = nullptr;
    Tromlet::TutorialManager* tutorial = nullptr;
    std::shared_ptr<Tromlet::GameInitData> shipped;
    const Tromlet::GameInitData* tables = nullptr;
};
