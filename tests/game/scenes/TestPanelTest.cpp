/*
 * Taps the developer test panel through injected pointer and key events in a world that draws
 * nothing, and reads the outcome from the popup stack, the log and the scripted advertisement
 * service. SetUp loads the hub's popups before it builds the panel, because the buttons act on
 * them. Tap and PressBack queue an event and then run 30 frames, so a test sees the state after
 * the reaction. The popup stack, the quitting flag and the advertisement id are static and outlive
 * a world, so they are reset around the tests.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/platform/Settings.h"
#include "game/framework/AppServices.h"
#include "game/data/DataStatic.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/AssetKinds.h"
#include "game/data/LocalSave.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Manager.h"
#include "game/framework/Reporter.h"
#include "game/framework/Singleton.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupTemplates.h"
#include "game/scenes/TestPanel.h"
#include "game/services/AdsManager.h"
#include "engine/platform/ScriptedAds.h"
#include "game/framework/Const.h"

namespace {

using namespace Tromlet;

// The hub with its popups, and the panel on a screen canvas, tapped as a developer would.
struct TestPanelTest : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    // Must stay the first member: the references below are initialised from it in the order of
    // declaration.
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::ScriptedInputSource& keys =
        static_cast<engine::ScriptedInputSource&>(input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
    engine::EventSystem& events = world.AddSystem<engine::EventSystem>(&world);
    engine::AssetLoader& loader = world.AddSystem<engine::AssetLoader>(world);
    engine::SceneObject* panel = nullptr;

    void SetUp() override {
        // The previous test's shutdown leaves this set, and the hub could then not be looked up
        // below.
        Singleton<>::Quitting = false;
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        ASSERT_TRUE(loader.LoadCatalogue());
        RegisterPopupTemplates(world);
        Manager* hub = Manager::GetInstance();
        engine::Task<void> load = hub->Popup->LoadAssetAsync(*hub->Addressable);
        // The load moves on only as frames run. The limit turns a load that never ends into a
        // failed assertion instead of a hang.
        for (int i = 0; i < 10 && !load.IsDone(); ++i) world.Frame(kFrame);
        ASSERT_TRUE(load.IsDone());
        hub->Popup->Canvas()->Get<engine::Canvas>()->SetScreenSize(engine::Vec2{1080, 1920});

        engine::SceneObject& screen = world.CreateObject("Canvas");
        screen.Add<engine::Canvas>().SetScreenSize(engine::Vec2{1080, 1920});
        panel = &BuildTestPanel(screen);
        world.Frame(kFrame);
    }
    void TearDown() override {
        // The stack is cleared after the world is gone, so no entry for one of its popups reaches
        // the next test.
        world.Shutdown();
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    // The path is relative to the panel. A missing button fails the test but leaves only this
    // helper, so the caller carries on. Press and release are both queued before the first frame,
    // and the 30 frames give half a second for a popup to open or close.
    void Tap(const std::string& path) {
        engine::SceneObject* button = panel->Find(path);
        ASSERT_NE(button, nullptr) << path;
        engine::Vec2 at = button->Get<engine::LayoutRect>()->ScreenRect().Center();
        events.InjectPointer(at, true);
        events.InjectPointer(at, false);
        Frames(30);
    }
    void PressBack() {
        // Stamped with the world's own clock and held for half a frame, so the key is up again
        // well before the next press.
        keys.PressKey(world.GetTime().UnscaledTime(), engine::Key::Escape, kFrame * 0.5);
        Frames(30);
    }
};

TEST_F(TestPanelTest, EachButtonOpensItsPopupAndTheBackKeyClosesThoseThatAllowIt) {
    PopupManager& popups = *Manager::GetInstance()->Popup;
    struct Case {
        const char* button;
        PopupBase* popup;
        bool backKeyCloses;
    };
    const Case cases[] = {{"Info", &popups.Info(), true},
                          {"Selection", &popups.Selection(), true},
                          {"Notification", &popups.Notification(), true},
                          {"Conflict", &popups.Conflict(), false},
                          {"Consent", &popups.Consent(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(c.button);
        // Exactly one entry also shows that the previous case left nothing open.
        ASSERT_EQ(PopupBase::PopupStack.size(), 1u);
        EXPECT_EQ(PopupBase::PopupStack.back().Get(), c.popup);
        PressBack();
        EXPECT_EQ(c.popup->IsPopupActive(), !c.backKeyCloses);
        // Conflict and Consent ignore the back key, so they are closed from code; otherwise the
        // next case would find two popups on the stack.
        if (c.popup->IsPopupActive()) {
            c.popup->DeactivatePopup();
            Frames(30);
        }
        EXPECT_TRUE(PopupBase::PopupStack.empty());
    }
}

TEST_F(TestPanelTest, TheSampleSelectionAsksToLeaveWithTheButtonsReversed) {
    // The popup is still closed at this point, so the search has to include inactive objects.
    PopupSelection& selection = *world.FindFirst<PopupSelection>(true);
    Tap("Selection");
    engine::Vec2 confirm = selection.ConfirmButton->Get<engine::LayoutRect>()->AnchoredPosition();
    // Reversed, the confirm button takes the first slot.
    EXPECT_EQ(confirm, selection.Positions[0]->AnchoredPosition());
    EXPECT_EQ(selection.QuestionText->BestFitMaxSize(), 30);
    engine::LogCapture log;
    // Presses the button directly, without the pointer. The capture is already running, since the
    // line is logged during this call.
    selection.RejectButton->Press();
    EXPECT_TRUE(log.Contains("[TestPanel] selection rejected"));
}

// The game screen is the panel's one owner: the panel is there, from the start and after login,
// only in a developer's run (--dev-panel sets the setting). The panel itself hides nothing.
TEST_F(TestPanelTest, ThePanelIsThereOnlyWhenTheDeveloperSettingAsksForIt) {
    struct Case {
        const char* settings;
        bool shown;
    };
    // The music the login's end starts needs the audio table.
    Manager* hub = Manager::GetInstance();
    RegisterAssetKinds(loader);
    auto init = hub->Addressable->LoadAssetAsync<GameInitData>("GameInitData");
    // Each round waits for the worker threads and then runs a frame in which the finished work can
    // be taken over, so the limit counts rounds and not loading time.
    for (int i = 0; i < 600 && !init.IsDone(); ++i) {
        world.Workers().WaitIdle();
        Frames(1);
    }
    ASSERT_TRUE(init.IsDone());
    std::shared_ptr<GameInitData> table = init.Result();
    ASSERT_NE(table, nullptr);
    table->Initialize();
    DataStatic::GetInstance()->InitData = table;

    // A missing setting must behave like false; only an explicit true shows the panel.
    for (const Case& c : {Case{"{}", false}, Case{R"({"developer": {"testPanel": false}})", false},
                          Case{R"({"developer": {"testPanel": true}})", true}}) {
        SCOPED_TRACE(c.settings);
        world.AddSystem<AppServices>(engine::Settings::Parse(c.settings, "test settings"));
        // Starts each case visible, so a hidden panel is the screen's doing. Without this the
        // second case would pass merely because the first had hidden it.
        panel->SetActive(true);
        engine::SceneObject& object = world.CreateObject("GameScreen");
        // Kept inactive while the component is added, so that the panel is assigned and the screen
        // disabled before the object goes live.
        object.SetActive(false);
        auto& screen = object.Add<GameScreen>();
        screen.UnitTest = panel;
        screen.SetEnabled(false);  // no login of its own: the test ends it
        object.SetActive(true);
        Frames(30);
        // Not even behind the login's questions: a player never sees it.
        EXPECT_EQ(panel->ActiveSelf(), c.shown) << "during login";

        engine::Task<void> finished = screen.OnLoginFinished();
        for (int i = 0; i < 10 && !finished.IsDone(); ++i) Frames(1);
        ASSERT_TRUE(finished.IsDone());
        EXPECT_EQ(panel->ActiveSelf(), c.shown);
        // Removes this case's screen, and a frame runs before the next case creates its own.
        object.Destroy();
        Frames(1);
    }
}

TEST_F(TestPanelTest, TheLogButtonTogglesTheViewer) {
    world.RegisterTemplate("Reporter", [](engine::SceneObject& root) {
        root.Add<Reporter>().View = &root.GetScene().Create("View", &root);
    });
    Reporter& viewer = *world.Instantiate("Reporter").Get<Reporter>();
    ASSERT_FALSE(viewer.IsShown());
    Tap("Log");
    EXPECT_TRUE(viewer.IsShown());
    Tap("Log");
    EXPECT_FALSE(viewer.IsShown());
}

}  // namespace

namespace {

TEST_F(TestPanelTest, TheAdvertisementButtonsPlayBothPlacementsToTheirEnd) {
    Const::ADS_GAME_ID = "1000001";
    // Registered under the interface type, so code asking for the service gets the scripted one,
    // while the test keeps the concrete type for its list of calls.
    auto& service = world.AddSystemAs<engine::AdsService, engine::ScriptedAds>(world);
    AdsManager& ads = *Manager::GetInstance()->Ads;
    ads.Initialize();
    Frames(60);
    struct Case {
        const char* button;
        const char* shown;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"Interstitial", "Show video", {"[TestPanel] interstitial closed"}},
        {"Rewarded", "Show rewardedVideo", {"[TestPanel] rewarded video: reward given", "[TestPanel] rewarded video closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new capture for each case, so the interstitial's lines do not count among the rewarded
        // video's.
        engine::LogCapture log;
        Tap(c.button);
        EXPECT_EQ(service.Calls().back(), c.shown);
        // Tap has already run 30 frames, so the advertisement must last longer than that.
        EXPECT_TRUE(ads.IsShowing());
        for (int i = 0; i < 600 && ads.IsShowing(); ++i) world.Frame(kFrame);
        std::vector<std::string> reports;
        // Searching backwards from position 0 can match only at the start, so this keeps just the
        // lines that begin with the panel's tag.
        for (const auto& line : log.Lines())
            if (line.text.rfind("[TestPanel]", 0) == 0) reports.push_back(line.text);
        // Compares the whole list, so order and number count: the reward comes before the close,
        // and a repeated report fails.
        EXPECT_EQ(reports, c.reports);
        Frames(60);  // the placement fills again
    }
    // The id is static and would otherwise carry over into later tests.
    Const::ADS_GAME_ID.clear();
}

}  // namespace

namespace {

// The hub falls back to the per-user data directory when no test gave one; it must be the test
// program's own temporary home, never the real one.
TEST_F(TestPanelTest, TheHubsFallbackSaveLiesInTheTestsOwnHome) {
    auto* save = world.GetSystem<Tromlet::LocalSave>();
    ASSERT_NE(save, nullptr);
    const std::string home = ::getenv("HOME");
    // The account's entry in the user database, which a changed HOME does not affect.
    const std::string real = ::getpwuid(::getuid())->pw_dir;
    ASSERT_NE(home, real);
    // A prefix test against the parent of HOME: with HOME at /tmp/run/home, a save under /tmp/run
    // passes, even beside the home folder itself.
    EXPECT_EQ(save->DataDirPath().string().rfind(std::filesystem::path(home).parent_path().string(), 0), 0u)
        << save->DataDirPath();
}

}  // namespace
