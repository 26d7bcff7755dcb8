#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "game/data/LocalSave.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupManager.h"
#include "game/scenes/GameScenes.h"

namespace {

using Tromlet::PopupBase;

// The whole game started headless, with scripted keys and taps: each popup is opened from the
// developer test panel and dismissed with the back key where the popup allows it.
class PopupScenarioTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        dataDir = std::make_unique<scenario::TempDataDir>("kv-popups");
        Tromlet::Singleton<>::Quitting = false;
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        world = std::make_unique<engine::World>();
        auto& input = world->AddSystem<engine::Input>();
        keys = &static_cast<engine::ScriptedInputSource&>(
            input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
        events = &world->AddSystem<engine::EventSystem>(world.get());
        scenario::AddSilentGameSystems(*world, dataDir->Path());
        scenario::AddHeadlessGamesService(*world, dataDir->Path());
        log = std::make_unique<engine::LogCapture>();
        scenario::RegisterGameWithDefaults(*world);
        world->LoadScene(0);
        while (world->ActiveScene().BuildIndex() != 1 && world->GetTime().GameTime() < 20) Frame();
        ASSERT_EQ(world->ActiveScene().BuildIndex(), 1);
        ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }));

        // The game scene carries the developer panel; it hid itself when login finished.
        panel = world->FindObject("DeveloperCanvas/UnitTest");
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        log.reset();
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        dataDir.reset();
    }

    void Frame() {
        world->Workers().WaitIdle();
        world->Frame(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // The panel hides itself once login is done, as it did at start-up; it is shown again for
    // each tap, and the tap is handled at the next input poll, before the panel looks again.
    void TapPanel(const std::string& button) {
        panel->SetActive(true);
        engine::Vec2 at = panel->Find(button)->Get<engine::LayoutRect>()->ScreenRect().Center();
        events->InjectPointer(at, true);
        events->InjectPointer(at, false);
        Frames(30);
    }
    void PressBack() {
        keys->PressKey(world->GetTime().UnscaledTime(), engine::Key::Escape, kFrame * 0.5);
        Frames(30);
    }
    std::vector<std::string> ErrorLines() const { return scenario::ErrorLines(*log); }

    std::unique_ptr<scenario::TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    engine::ScriptedInputSource* keys = nullptr;
    engine::EventSystem* events = nullptr;
    std::unique_ptr<engine::LogCapture> log;
    engine::SceneObject* panel = nullptr;
};

TEST_F(PopupScenarioTest, EachPopupOpensFromThePanelAndTheBackKeyClosesThoseThatAllowIt) {
    Tromlet::PopupManager& popups = *Tromlet::Manager::GetInstance()->Popup;
    ASSERT_NE(popups.Canvas(), nullptr);
    struct Case {
        const char* button;
        const char* address;
        bool backKeyCloses;
        const char* answer;  // the button that answers a popup the back key cannot close
    };
    const Case cases[] = {{"Info", "PopupInfo", true, nullptr},
                          {"Selection", "PopupSelection", true, nullptr},
                          {"Notification", "PopupNotification", true, nullptr},
                          {"Conflict", "PopupConflict", false, "Content/Window/Panel/ButtonServer"},
                          {"Consent", "PopupConsent", false, "Content/Window/Panel/AgreeButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::SceneObject& popup = *popups.Canvas()->Find(c.address);
        TapPanel(c.button);
        ASSERT_EQ(PopupBase::PopupStack.size(), 1u);
        EXPECT_EQ(&PopupBase::PopupStack.back()->Owner(), &popup);
        EXPECT_TRUE(popup.Find("Content")->ActiveInHierarchy());

        PressBack();
        if (c.backKeyCloses) {
            EXPECT_TRUE(PopupBase::PopupStack.empty());
        } else {
            ASSERT_EQ(PopupBase::PopupStack.size(), 1u);
            engine::Vec2 at = popup.Find(c.answer)->Get<engine::LayoutRect>()->ScreenRect().Center();
            events->InjectPointer(at, true);
            events->InjectPointer(at, false);
            Frames(30);
            EXPECT_TRUE(PopupBase::PopupStack.empty());
        }
        EXPECT_FALSE(PopupBase::AlredyTriggerClose);
        EXPECT_FALSE(popup.Find("Content")->ActiveInHierarchy());
    }
    EXPECT_TRUE(log->Contains("[TestPanel] conflict: server taken"));
    EXPECT_TRUE(log->Contains("[TestPanel] consent given"));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(PopupScenarioTest, TheSampleInformationReadsFromTheGamesPhraseTable) {
    TapPanel("Info");
    Tromlet::PopupInfo& info = *world->FindFirst<Tromlet::PopupInfo>();
    EXPECT_EQ(info.TitleText->Text(), "No Connection");
    EXPECT_FALSE(info.InfoText->Text().empty());
    EXPECT_EQ(info.CloseButtonText->Text(), "OK");
}

}  // namespace
