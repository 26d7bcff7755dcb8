/*
 * Plays the game in TV mode by scripted presses and checks that arrow, confirm and back inputs are
 * enough to use it. The shared fixture builds a world with TV mode on, and its helpers turn a
 * wanted control into input: they read the navigator's selection, pick a link from it, queue an
 * event just ahead of the world's clock and run frames until it has taken effect. A test gets
 * through the start-up popups first and then works outwards from the home screen. Both suites run
 * twice, once by keyboard and once by controller.
 */
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/GamesService.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "game/data/DataSelf.h"
#include "game/data/DeviceData.h"
#include "game/data/UserData.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Manager.h"
#include "game/framework/Singleton.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GoalEffect.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupConflict.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupNotification.h"
#include "game/popups/PopupSelection.h"
#include "game/screens/HomeUI.h"
#include "game/screens/OptionUI.h"
#include "game/screens/PolicyUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/TutorialUI.h"
#include "game/scenes/TestPanel.h"
#include "game/tutorial/TutorialManager.h"
#include "game/widgets/TvNavigator.h"

namespace {

using Tromlet::PopupBase;

// The test parameter: Press reads it to choose which of its two arguments to send, so the test
// bodies are the same for both devices.
enum class Remote { Keys, Pad };

// The whole game headless in TV mode, played with the arrow, confirm and back keys only, or with
// the same through a game controller. The player looks where the marker is and steps towards
// the button wanted, as someone holding a remote would.
class TvScenarioTest : public ::testing::TestWithParam<Remote> {
protected:
    static constexpr float kFrame = 1.0f / 60;
    // The order matters: Reach and WalkTo turn a link's Direction into a Way with an array in this
    // order, indexed by Direction minus one.
    enum class Way { Left, Right, Up, Down };

    // The popup stack and the closing flag are static and outlive a world, so they are cleared
    // before the new one is built; a popup left by an earlier test would otherwise count as open
    // here.
    void SetUp() override {
        dataDir = std::make_unique<scenario::TempDataDir>("kv-tv");
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        world = std::make_unique<engine::World>();
        auto source = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer is taken before ownership moves to the input system; it is good for as
        // long as the world lives.
        script = source.get();
        auto& input = world->AddSystem<engine::Input>();
        input.AddSource(std::move(source));
        input.SetReturnActsAsButton0(true);
        world->AddSystem<engine::EventSystem>(world.get());
        scenario::AddSilentGameSystems(*world, dataDir->Path());
        scenario::AddHeadlessGamesService(*world, dataDir->Path());
        engine::Settings settings = scenario::DefaultSettings();
        // TV mode has to be in the settings before RegisterGame receives them, and the game
        // registered before scene 0 loads.
        settings.SetBool("tvMode", true);
        Tromlet::RegisterGame(*world, settings);
        world->LoadScene(0);
    }
    void TearDown() override {
        // The world goes first, while the directory it was given still exists. The quitting flag
        // is static, so it is put back after the world's destruction, ready for the next test.
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        dataDir.reset();
    }

    // Waiting for the workers first makes a load finish before the frame that follows it, so frame
    // counts in the tests do not depend on thread timing.
    void Frame() {
        world->Workers().WaitIdle();
        world->Frame(kFrame);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Rounds to the nearest frame. kFrame as a float is slightly above 1/60, so 1.2 s divides to
    // just under 72; a plain cast would give 71 frames, and the added 0.5 makes it 72.
    void RunSeconds(double s) { Run(static_cast<int>(s / kFrame + 0.5)); }
    double Now() const { return world->GetTime().UnscaledTime(); }

    // The event is stamped 1 ms after the current time, inside the next frame of about 16.7 ms,
    // and the one frame run here carries the clock past it. Callers add the frames they need for
    // the effect to show.
    void Press(engine::Key key, engine::ControllerButton button) {
        if (GetParam() == Remote::Keys)
            script->PressKey(Now() + 0.001, key);
        else
            script->PressControllerButton(Now() + 0.001, button);
        Run(1);
    }
    // With the frame inside Press, a confirm takes 21 frames, about a third of a second. Code that
    // needs tighter timing calls Press directly, as the kicks in the round do.
    void Confirm() { Press(engine::Key::Return, engine::ControllerButton::A), Run(20); }
    void Back() { Press(engine::Key::Escape, engine::ControllerButton::B), Run(40); }
    void Step(Way way) {
        switch (way) {
            case Way::Left: Press(engine::Key::Left, engine::ControllerButton::Left); break;
            case Way::Right: Press(engine::Key::Right, engine::ControllerButton::Right); break;
            case Way::Up: Press(engine::Key::Up, engine::ControllerButton::Up); break;
            case Way::Down: Press(engine::Key::Down, engine::ControllerButton::Down); break;
        }
        // Four frames pass in total, counting the one in Press, before the caller reads the
        // selection again.
        Run(3);
    }

    // Looked up at each call and not kept, so a scene change cannot leave an old navigator behind.
    // One must exist when this is called, since the result is dereferenced at once.
    Tromlet::TvNavigator& Navigator() { return *world->FindFirst<Tromlet::TvNavigator>(); }
    engine::SceneObject* Selected() {
        Tromlet::MenuSelector* s = Navigator().Current();
        return s ? &s->Owner() : nullptr;
    }
    static engine::Vec2 CentreOf(const engine::SceneObject& o) {
        engine::RectF r = o.Get<engine::LayoutRect>()->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Arrow presses from the selection towards the target until the marker is on it; the marker
    // must show on exactly the selected control all the way.
    void Reach(const engine::SceneObject& target) {
        // Twenty looks at the selection at most, so arrows that lead nowhere end in the report
        // below and not in an endless loop. The checks return from this function alone; its caller
        // runs on with the failure recorded.
        for (int i = 0; i < 20; ++i) {
            engine::SceneObject* at = Selected();
            ASSERT_NE(at, nullptr) << "nothing is selected on the way to " << target.Path();
            ASSERT_TRUE(at->Get<Tromlet::MenuSelector>()->IsSelectActive());
            if (at == &target) return;
            // The step whose neighbour lies nearest the target, as a player would pick by eye.
            engine::Vec2 to = CentreOf(target);
            auto gap = [&](const engine::SceneObject& o) {
                engine::Vec2 c = CentreOf(o);
                return std::hypot(c.x - to.x, c.y - to.y);
            };
            const Way ways[] = {Way::Left, Way::Right, Way::Up, Way::Down};
            std::optional<Way> best;
            // Starting from the present distance means a neighbour must be strictly nearer to be
            // chosen. With the target 300 away and neighbours at 320 and 180, the one at 180 wins;
            // if both were 300 or more, best would stay empty. The distance thus shrinks with each
            // followed link, and the walk cannot circle.
            float bestGap = gap(*at);
            // Link directions count from 1, so direction 1 reads ways[0], Left, and direction 4
            // reads ways[3], Down. Links without a selector are passed over.
            for (auto& link : at->Get<Tromlet::MenuSelector>()->Link)
                if (link.Selector && gap(link.Selector->Owner()) < bestGap)
                    bestGap = gap(link.Selector->Owner()), best = ways[static_cast<int>(link.Direction) - 1];
            if (!best) break;
            Step(*best);
        }
        // Reached when no neighbour is nearer or the twenty looks are used up. The message gives
        // the links and both centres, enough to tell a missing link from a misplaced control.
        std::string links;
        if (Selected())
            for (auto& l : Selected()->Get<Tromlet::MenuSelector>()->Link)
                links += " " + std::string(l.Selector ? l.Selector->Owner().Name() : "-");
        engine::Vec2 a = Selected() ? CentreOf(*Selected()) : engine::Vec2{}, b = CentreOf(target);
        FAIL() << "links" << links << " at " << a.x << "," << a.y << " target " << b.x << "," << b.y << " the arrows do not reach " << target.Path() << "; stuck on "
               << (Selected() ? Selected()->Path() : std::string("nothing"));
    }
    void ReachAndConfirm(const engine::SceneObject& target) {
        Reach(target);
        Confirm();
    }

    // Sign-in and the data question, by confirm presses on whatever each popup selects; true once
    // the home screen is up with no popup left.
    bool StartByConfirmPresses() {
        // Each turn either confirms the open popup or waits 10 frames for the next thing to
        // appear. If no popup ever came, the 120 turns would last 1200 frames, 20 seconds of world
        // time.
        for (int i = 0; i < 120; ++i) {
            auto* screen = scenario::CurrentGameScreen();
            // An empty stack alone is not enough: it is also empty while the splash runs, and the
            // closing flag can still be set for a popup on its way out. Scene 1, an initialised
            // screen and both popup conditions are needed together.
            if (world->ActiveScene().BuildIndex() == 1 && screen && screen->IsInitialize &&
                PopupBase::PopupStack.empty() && !PopupBase::AlredyTriggerClose)
                return true;
            if (!PopupBase::PopupStack.empty())
                Confirm();
            else
                Run(10);
        }
        auto* screen = scenario::CurrentGameScreen();
        // ADD_FAILURE records the state and goes on to the return; FAIL would not compile in a
        // function that returns a value.
        ADD_FAILURE() << "scene " << world->ActiveScene().BuildIndex() << " screen " << (screen != nullptr) << " init "
                      << (screen && screen->IsInitialize) << " popups " << PopupBase::PopupStack.size() << " top "
                      << (PopupBase::PopupStack.empty() ? "" : PopupBase::PopupStack.back()->Owner().Path()) << " sel "
                      << (Selected() ? Selected()->Path() : "none");
        return false;
    }

    // The buttons a player sees on a layer: active, usable and on the screen.
    std::vector<engine::SceneObject*> ButtonsOn(const engine::SceneObject& layer) {
        std::vector<engine::SceneObject*> buttons;
        for (engine::Button* button : world->FindAll<engine::Button>()) {
            engine::SceneObject& o = button->Owner();
            if (!o.IsChildOf(layer) || !o.ActiveInHierarchy() || !button->IsInteractable()) continue;
            auto* rect = o.Get<engine::LayoutRect>();
            // A button without a LayoutRect gets an empty rectangle and so fails the size test
            // below, as does one laid out at less than one unit either way.
            engine::RectF r = rect ? rect->ScreenRect() : engine::RectF{};
            if (r.width >= 1 && r.height >= 1) buttons.push_back(&o);
        }
        return buttons;
    }

    // The shortest way along the selectors' links from the selection to the target, pressed key
    // by key; each press must move the selection, marker and all, to the linked neighbour.
    void WalkTo(const engine::SceneObject& target) {
        // Unlike Reach, this ignores positions: it searches breadth first over the links, so it
        // also finds routes that first lead away from the target. If the target is already
        // selected, the path is empty and no key is pressed.
        engine::SceneObject* from = Selected();
        ASSERT_NE(from, nullptr);
        // Holds, for each control found, the control it was reached from and the arrow used. Being
        // in the map also marks a control as seen, which keeps loops in the links from being
        // searched again.
        std::map<engine::SceneObject*, std::pair<engine::SceneObject*, Way>> cameFrom;
        std::deque<engine::SceneObject*> queue{from};
        // The start needs an entry to count as seen. Its Left is a filler that is not read,
        // because the path below stops on reaching the start.
        cameFrom[from] = {nullptr, Way::Left};
        const Way ways[] = {Way::Left, Way::Right, Way::Up, Way::Down};
        while (!queue.empty() && !cameFrom.count(const_cast<engine::SceneObject*>(&target))) {
            engine::SceneObject* at = queue.front();
            queue.pop_front();
            for (auto& link : at->Get<Tromlet::MenuSelector>()->Link) {
                engine::SceneObject* next = link.Selector ? &link.Selector->Owner() : nullptr;
                if (!next || cameFrom.count(next)) continue;
                cameFrom[next] = {at, ways[static_cast<int>(link.Direction) - 1]};
                queue.push_back(next);
            }
        }
        // The cast is for looking up the map's non-const key; the target is not changed through
        // it.
        auto* goal = const_cast<engine::SceneObject*>(&target);
        ASSERT_TRUE(cameFrom.count(goal)) << "no arrow leads from " << from->Path() << " to " << target.Path();
        std::vector<std::pair<Way, engine::SceneObject*>> path;
        // Follows the map back from the goal, so the path is in reverse: for A to B to C it holds
        // C, then B. The loop after it runs from the back and presses towards B first.
        for (engine::SceneObject* at = goal; at != from; at = cameFrom[at].first) path.push_back({cameFrom[at].second, at});
        for (auto step = path.rbegin(); step != path.rend(); ++step) {
            Step(step->first);
            // Checked after each press, so a link that the navigator does not follow is reported
            // at the step where it fails and not as a missed target at the end.
            ASSERT_EQ(Selected(), step->second) << "the arrow did not move the selection to " << step->second->Path();
            ASSERT_TRUE(step->second->Get<Tromlet::MenuSelector>()->IsSelectActive());
        }
    }

    std::unique_ptr<scenario::TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    engine::ScriptedInputSource* script = nullptr;
};

TEST_P(TvScenarioTest, TheWholeGameIsPlayedWithoutTouch) {
    ASSERT_TRUE(StartByConfirmPresses());
    ASSERT_TRUE(scenario::CurrentGameScreen()->IsAndroidTv);
    Run(20);
    auto* home = world->FindFirst<Tromlet::HomeUI>(true);
    auto* shop = world->FindFirst<Tromlet::ShopUI>(true);
    auto* options = world->FindFirst<Tromlet::OptionUI>(true);
    auto* result = world->FindFirst<Tromlet::ExtraTimeandSalary>(true);
    auto* effect = world->FindFirst<Tromlet::GoalEffect>(true);
    ASSERT_TRUE(home && shop && options && result && effect);
    Tromlet::UserData& user = *Tromlet::DataSelf::GetInstance()->User;

    // Home: something is selected and marked from the start.
    ASSERT_NE(Selected(), nullptr);

    // The shop: step to the next ball, buy it and equip it.
    user.TotalDollar = 100000;
    ReachAndConfirm(home->Shop->Owner());
    ASSERT_TRUE(shop->Owner().ActiveInHierarchy());
    int before = user.CurrentBall;
    ReachAndConfirm(shop->NextButton->Owner());
    // The unlock button showing proves that the next ball is not yet owned, which the money check
    // after the purchase relies on.
    ASSERT_TRUE(shop->UnlockButton->Owner().ActiveInHierarchy());
    ReachAndConfirm(shop->UnlockButton->Owner());
    Run(30);
    // Spending shows as less money than the amount set above, so the test holds whatever the ball
    // costs.
    ASSERT_LT(user.TotalDollar, 100000);
    ReachAndConfirm(shop->EquipButton->Owner());
    EXPECT_NE(user.CurrentBall, before);
    ReachAndConfirm(shop->HomeButton->Owner());
    Run(20);

    // Options: the volume goes down by Left on the slider; back leaves.
    ReachAndConfirm(home->Setting->Owner());
    ASSERT_TRUE(options->Owner().ActiveInHierarchy());
    float volume = options->SoundBar->Value();
    // Reach without a confirm: the slider just has to be selected, and the Left that follows is
    // meant to change its value and not move the marker.
    Reach(options->SoundBar->Owner());
    Step(Way::Left);
    EXPECT_LT(options->SoundBar->Value(), volume);
    Back();
    EXPECT_FALSE(options->SoundBar->Owner().ActiveInHierarchy());

    // A round: confirm presses kick from behind the ball towards the goal until one goes in.
    user.TutorialStatus = 1;
    ReachAndConfirm(home->Play->Owner());
    ASSERT_TRUE(home->GameStart);
    RunSeconds(1);
    // One try is three presses: two 73 frames apart, the third four frames after the second, then
    // 1.5 s for the ball. Press is used because Confirm's 20 extra frames would stretch that short
    // gap. A try takes 168 frames, 2.8 s, so twelve take at most about 34 s.
    for (int i = 0; i < 12 && effect->TotalGoal == 0; ++i) {
        Press(engine::Key::Return, engine::ControllerButton::A);
        RunSeconds(1.2);
        Press(engine::Key::Return, engine::ControllerButton::A);
        Run(3);
        Press(engine::Key::Return, engine::ControllerButton::A);
        RunSeconds(1.5);
    }
    ASSERT_GE(effect->TotalGoal, 1);

    // The result screen, then home by its Home button.
    for (int i = 0; i < 60 && !result->Settled(); ++i) RunSeconds(0.5);
    // The loop above allows up to 30 s of world time for the round to end; running out of it fails
    // here.
    ASSERT_TRUE(result->Settled());
    while (!PopupBase::PopupStack.empty()) Back();
    ReachAndConfirm(result->Home->Owner());
    Run(10);
    EXPECT_FALSE(home->GameStart);
    EXPECT_TRUE(home->Play->Owner().ActiveInHierarchy());
}

// The lambda supplies the last part of the test's name, so a failure reads Keys or Controller and
// not an index.
INSTANTIATE_TEST_SUITE_P(Remotes, TvScenarioTest, ::testing::Values(Remote::Keys, Remote::Pad),
                         [](const auto& info) { return info.param == Remote::Keys ? "Keys" : "Controller"; });

// Every other screen and popup on a TV: each opens with a control selected and its marker showing,
// the arrows lead from there to every button it shows, and confirm presses the selected one.
class TvScreensTest : public TvScenarioTest {};

// Runs a table of cases in a single game. Each case starts at home, opens its layer, walks to the
// buttons there, confirms one and is brought home again, so what a case leaves in the user data is
// carried into those after it.
TEST_P(TvScreensTest, EveryScreenAndPopupOpensSelectedAndItsButtonsAreReachedAndPressed) {
    ASSERT_TRUE(StartByConfirmPresses());
    Run(20);
    auto* home = world->FindFirst<Tromlet::HomeUI>(true);
    auto* options = world->FindFirst<Tromlet::OptionUI>(true);
    auto* pages = world->FindFirst<Tromlet::TutorialUI>(true);
    auto* result = world->FindFirst<Tromlet::ExtraTimeandSalary>(true);
    auto* games = world->GetSystem<engine::GamesService>();
    ASSERT_TRUE(home && options && pages && result && games);
    Tromlet::PopupManager& popups = *Tromlet::Manager::GetInstance()->Popup;
    Tromlet::UserData& user = *Tromlet::DataSelf::GetInstance()->User;
    user.TutorialStatus = 1;
    std::string heard;
    // Looks at the top of the stack when called, not when the table is built, because the popup
    // does not exist until the case has opened it.
    auto popupRoot = [&] { return PopupBase::PopupStack.empty() ? nullptr : &PopupBase::PopupStack.back()->Owner(); };
    // The answer is captured by value since the parameter is gone by the time the check runs;
    // heard is captured by reference so that the check sees what the listener wrote.
    auto popupClosed = [&](const char* answer) { return [&, answer] { return PopupBase::PopupStack.empty() && heard == answer; }; };
    auto openOptions = [&] {
        home->Setting->Press();
        Run(30);
    };
    auto button = [](const engine::Ref<engine::Button>& b) { return [&b] { return &b->Owner(); }; };

    // The steps are functions because their objects may appear only after open has run. They are
    // called in the order open, layer, scroll, press, pressed, with the walk over the buttons
    // between layer and scroll.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<engine::SceneObject*()> layer;   // whose buttons must all be reached
        std::function<engine::SceneObject*()> press;   // pressed by confirm at the end
        std::function<bool()> pressed;                 // what that press does
        // Scrolled text that Up and Down page through, where the arrows lead to no other button.
        std::function<engine::ScrollView*()> scroll = nullptr;
    };
    const Case cases[] = {
        {"credits", [&] { openOptions(), options->Credits->Press(); }, [&] { return &options->Owner(); },
         button(options->Back), [&] { return !options->CreditsObj->ActiveInHierarchy() && options->OptionObj->ActiveInHierarchy(); }},
        {"policy page",
         [&] {
             // The comma runs openOptions first, with its 30 frames, so the options screen is up
             // before its button is pressed.
             openOptions(), options->PrivacyPolicy->Press();
             // No content server here: its error comes first, then the page with what it has.
             for (int i = 0; i < 20 && !popups.IsInfoOpen(); ++i) Run(5);
             Run(30);
             if (popups.IsInfoOpen()) Confirm();
             std::string policy;
             // Forty sections make the text long enough to scroll, which the Down and Up check of
             // this case needs.
             for (int i = 1; i <= 40; ++i) policy += "Section " + std::to_string(i) + ". What we keep and why.\n\n";
             options->PrivacyPolicyContent->Get<Tromlet::PolicyUI>()->SetContent(policy);
         },
         [&] { return &options->Owner(); }, button(options->Back),
         [&] { return !options->PrivacyPolicyContent->ActiveInHierarchy() && options->OptionObj->ActiveInHierarchy(); },
         [&] { return options->PrivacyPolicyContent->GetInChildren<engine::ScrollView>(); }},
        {"instruction pages", [&] { home->Tutorial->Press(); }, [&] { return &pages->Owner(); },
         button(pages->NextButton), [&] { return pages->TutorialScene == 1; }},
        {"rate-us",
         [&] {
             // The prompt comes at the end of the tenth round when it scored.
             user.PlayTime = 9;
             // Playing this round is meant to take PlayTime from 9 to 10. The goal count is set by
             // hand below, so no kick is needed, and the case's last check expects PlayTime back
             // at 0 after No.
             home->Play->Press();
             Run(2);
             world->FindFirst<Tromlet::GoalEffect>(true)->TotalGoal = 1;
             for (int i = 0; i < 60 && !result->Settled(); ++i) RunSeconds(0.5);
             while (!PopupBase::PopupStack.empty()) Back();
         },
         [&] { return world->FindFirst<RateUsPopup>(true) ? &world->FindFirst<RateUsPopup>(true)->Owner() : nullptr; },
         [&] { return &world->FindFirst<RateUsPopup>(true)->No->Owner(); }, [&] { return user.PlayTime == 0; }},
        {"information",
         [&] { popups.Info().SetPhraseText("NoConnection").SetButtonListener([&] { heard = "info"; }).Show(); },
         popupRoot, [&] { return &PopupBase::PopupStack.back()->CloseButton->Owner(); }, popupClosed("info")},
        {"question",
         [&] {
             // The two listeners write different words, so hearing "no" proves that the reject
             // button was the one confirmed and not merely that the popup closed.
             popups.Selection().SetPhraseText("ExitGame").SetConfirmListener([&] { heard = "yes"; })
                 .SetRejectListener([&] { heard = "no"; }).Show();
         },
         popupRoot, [&] { return PopupBase::PopupStack.back()->Owner().Find("Content/Window/Panel/RejectButton"); },
         popupClosed("no")},
        {"notification",
         [&] { popups.Notification().SetRewardText("+ $500").SetButtonListener([&] { heard = "reward"; }).Show(); },
         popupRoot, [&] { return &PopupBase::PopupStack.back()->CloseButton->Owner(); }, popupClosed("reward")},
        {"conflict",
         [&] {
             popups.Conflict().SetCoinText("1,250 dollars", "4,800 dollars")
                 .SetButtonListener([&] { heard = "local"; }, [&] { heard = "server"; }).Show();
         },
         popupRoot, [&] { return PopupBase::PopupStack.back()->Owner().Find("Content/Window/Panel/ButtonServer"); },
         popupClosed("server")},
        {"consent", [&] { popups.Consent().Show([&](bool given) { heard = given ? "agree" : "refuse"; }); }, popupRoot,
         [&] { return PopupBase::PopupStack.back()->Owner().Find("Content/Window/Panel/AgreeButton"); },
         popupClosed("agree")},
        {"leaderboard", [&] { home->Leaderboard->Press(); }, [&] { return world->FindObject("GamesServicePage"); },
         [&] { return world->FindObject("GamesServicePage/Close"); }, [&] { return !world->FindObject("GamesServicePage"); }},
        {"achievements", [&] { games->ShowAchievements(); }, [&] { return world->FindObject("GamesServicePage"); },
         [&] { return world->FindObject("GamesServicePage/Close"); }, [&] { return !world->FindObject("GamesServicePage"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a word left by an earlier popup could pass for the present one's answer.
        heard.clear();
        c.open();
        Run(40);
        engine::SceneObject* layer = c.layer();
        ASSERT_NE(layer, nullptr);
        engine::SceneObject* at = Selected();
        ASSERT_NE(at, nullptr) << "nothing is selected; popups " << PopupBase::PopupStack.size() << " closing "
                               << PopupBase::AlredyTriggerClose << " top "
                               << (PopupBase::PopupStack.empty() ? "" : PopupBase::PopupStack.back()->Owner().Path());
        // A selection left behind on the screen underneath would fail here, since it is not inside
        // the opened layer.
        EXPECT_TRUE(at->IsChildOf(*layer)) << at->Path();
        EXPECT_TRUE(at->Get<Tromlet::MenuSelector>()->IsSelectActive()) << "the marker is not showing";

        std::vector<engine::SceneObject*> buttons = ButtonsOn(*layer);
        ASSERT_FALSE(buttons.empty());
        for (engine::SceneObject* b : buttons) {
            SCOPED_TRACE(b->Path());
            // Each walk begins where the last one ended, so the buttons must be reachable from one
            // another and not just from the control first selected.
            WalkTo(*b);
        }
        if (c.scroll) {
            engine::ScrollView* view = c.scroll();
            ASSERT_NE(view, nullptr);
            // The position falls as the text scrolls down. From 1.0 one press must bring it below
            // 0.99, and the opposite press must return it to within 0.001 of the start.
            float top = view->VerticalNormalizedPosition();
            Step(Way::Down);
            EXPECT_LT(view->VerticalNormalizedPosition(), top - 0.01f) << "Down did not scroll the text";
            Step(Way::Up);
            EXPECT_NEAR(view->VerticalNormalizedPosition(), top, 1e-3f) << "Up did not scroll it back";
        }
        // Asked for after the walks, so it finds the control as it is now; the walk to it starts
        // from the last button visited.
        engine::SceneObject* target = c.press();
        ASSERT_NE(target, nullptr);
        WalkTo(*target);
        Confirm();
        Run(20);
        EXPECT_TRUE(c.pressed()) << "confirm on " << target->Path() << " did nothing";

        // Home again, by the back key and the result screen's Home, for the next case.
        for (int i = 0; i < 6 && !PopupBase::PopupStack.empty(); ++i) Back();
        // The rate-us case is the one that starts a round, and its way home is the result screen's
        // button, pressed directly because the remote's route to it is tested elsewhere.
        if (home->GameStart && result->Home->Owner().ActiveInHierarchy()) result->Home->Press(), Run(30);
        // Nested pages can need more than one back press: credits return to the options first and
        // then to home. The limit of four lets a stuck screen fail the checks below instead of
        // hanging.
        for (int i = 0; i < 4 && (home->InOptionUI || home->InTutorialUI || home->InShopUI); ++i) Back();
        // These end the whole test on failure, since the next case could not start from home.
        ASSERT_TRUE(PopupBase::PopupStack.empty());
        ASSERT_FALSE(home->GameStart);
        ASSERT_TRUE(home->Play->Owner().ActiveInHierarchy());
    }
}

// The guided tutorial by remote: confirm goes on from each box, and a step that waits for a tap
// on the button it points at has that button within the arrows' reach; the last one starts a round.
TEST_P(TvScreensTest, TheGuidedTutorialIsPlayedToItsEndByTheRemote) {
    ASSERT_TRUE(StartByConfirmPresses());
    Run(20);
    auto* home = world->FindFirst<Tromlet::HomeUI>(true);
    auto* panel = world->FindFirst<Tromlet::TestPanel>(true);
    Tromlet::TutorialManager* tutorial = Tromlet::Manager::GetInstance()->Tutorial.Get();
    ASSERT_TRUE(home && panel && tutorial);
    Tromlet::DataSelf::GetInstance()->User->TutorialStatus = 1;
    panel->RunTutorial();
    Run(60);
    // If the tutorial had not started, the loop below would be skipped and the finished check
    // after it could pass with nothing played.
    ASSERT_FALSE(tutorial->IsFinished());
    int tapSteps = 0;
    // Up to 30 steps of 61 frames or more, counting the confirm's own 21, so about a second goes
    // by before the next step is examined.
    for (int i = 0; i < 30 && !tutorial->IsFinished(); ++i) {
        engine::SceneObject* catcher = nullptr;
        // An active button with this name marks a step that waits for a tap. It is searched for
        // afresh at each step, and without one the confirm goes to whatever is selected.
        for (engine::Button* b : world->FindAll<engine::Button>())
            if (b->Owner().Name() == "TutorialTap" && b->Owner().ActiveInHierarchy()) catcher = &b->Owner();
        if (catcher) {
            SCOPED_TRACE(catcher->Parent()->Path());
            WalkTo(*catcher);
            ++tapSteps;
        }
        ASSERT_NE(Selected(), nullptr) << "nothing is selected at step " << tutorial->CurrentStep();
        Confirm();
        Run(40);
    }
    EXPECT_TRUE(tutorial->IsFinished());
    EXPECT_GE(tapSteps, 2) << "the steps that wait for Shop and Options";
    // Shows that the tutorial's final confirm also reached the game's Play, beyond closing the
    // tutorial itself.
    EXPECT_TRUE(home->GameStart) << "the last step's Play started no round";
}

// Parameters are not inherited from the base fixture's suite, so this one needs its own; the
// whole-game test belongs to the base suite and is not run again here.
INSTANTIATE_TEST_SUITE_P(Remotes, TvScreensTest, ::testing::Values(Remote::Keys, Remote::Pad),
                         [](const auto& info) { return info.param == Remote::Keys ? "Keys" : "Controller"; });

}  // namespace
