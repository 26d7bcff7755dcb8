#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Slider.h"
#include "game/data/DataSelf.h"
#include "game/data/DeviceData.h"
#include "game/data/UserData.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Singleton.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GoalEffect.h"
#include "game/popups/PopupBase.h"
#include "game/screens/HomeUI.h"
#include "game/screens/OptionUI.h"
#include "game/screens/ShopUI.h"
#include "game/widgets/TvNavigator.h"

namespace {

using Tromlet::PopupBase;

enum class Remote { Keys, Pad };

// The whole game headless in TV mode, played with the arrow, confirm and back keys only, or with
// the same through a game controller. The player looks where the marker is and steps towards
// the button wanted, as someone holding a remote would.
class TvScenarioTest : public ::testing::TestWithParam<Remote> {
protected:
    static constexpr float kFrame = 1.0f / 60;
    enum class Way { Left, Right, Up, Down };

    void SetUp() override {
        dataDir = std::make_unique<scenario::TempDataDir>("kv-tv");
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        world = std::make_unique<engine::World>();
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        auto& input = world->AddSystem<engine::Input>();
        input.AddSource(std::move(source));
        input.SetReturnActsAsButton0(true);
        scenario::AddSilentGameSystems(*world, dataDir->Path());
        scenario::AddHeadlessGamesService(*world, dataDir->Path());
        engine::Settings settings = scenario::DefaultSettings();
        settings.SetBool("tvMode", true);
        Tromlet::RegisterGame(*world, settings);
        world->LoadScene(0);
    }
    void TearDown() override {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        dataDir.reset();
    }

    void Frame() {
        world->Workers().WaitIdle();
        world->Frame(kFrame);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    void RunSeconds(double s) { Run(static_cast<int>(s / kFrame + 0.5)); }
    double Now() const { return world->GetTime().UnscaledTime(); }

    void Press(engine::Key key, engine::ControllerButton button) {
        if (GetParam() == Remote::Keys)
            script->PressKey(Now() + 0.001, key);
        else
            script->PressControllerButton(Now() + 0.001, button);
        Run(1);
    }
    void Confirm() { Press(engine::Key::Return, engine::ControllerButton::A), Run(20); }
    void Back() { Press(engine::Key::Escape, engine::ControllerButton::B), Run(40); }
    void Step(Way way) {
        switch (way) {
            case Way::Left: Press(engine::Key::Left, engine::ControllerButton::Left); break;
            case Way::Right: Press(engine::Key::Right, engine::ControllerButton::Right); break;
            case Way::Up: Press(engine::Key::Up, engine::ControllerButton::Up); break;
            case Way::Down: Press(engine::Key::Down, engine::ControllerButton::Down); break;
        }
        Run(3);
    }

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
            float bestGap = gap(*at);
            for (auto& link : at->Get<Tromlet::MenuSelector>()->Link)
                if (link.Selector && gap(link.Selector->Owner()) < bestGap)
                    bestGap = gap(link.Selector->Owner()), best = ways[static_cast<int>(link.Direction) - 1];
            if (!best) break;
            Step(*best);
        }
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

    std::unique_ptr<scenario::TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    engine::ScriptedInputSource* script = nullptr;
};

TEST_P(TvScenarioTest, TheWholeGameIsPlayedWithoutTouch) {
    // Sign-in and the data question, by confirm presses on whatever each popup selects.
    bool started = false;
    for (int i = 0; i < 120 && !started; ++i) {
        auto* screen = scenario::CurrentGameScreen();
        started = world->ActiveScene().BuildIndex() == 1 && screen && screen->IsInitialize &&
                  PopupBase::PopupStack.empty() && !PopupBase::AlredyTriggerClose;
        if (started) break;
        if (!PopupBase::PopupStack.empty())
            Confirm();
        else
            Run(10);
    }
    if (!started) {
        auto* screen = scenario::CurrentGameScreen();
        ADD_FAILURE() << "scene " << world->ActiveScene().BuildIndex() << " screen " << (screen != nullptr) << " init "
                      << (screen && screen->IsInitialize) << " popups " << PopupBase::PopupStack.size() << " top "
                      << (PopupBase::PopupStack.empty() ? "" : PopupBase::PopupStack.back()->Owner().Path()) << " sel "
                      << (Selected() ? Selected()->Path() : "none");
    }
    ASSERT_TRUE(started);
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
    ASSERT_TRUE(shop->UnlockButton->Owner().ActiveInHierarchy());
    ReachAndConfirm(shop->UnlockButton->Owner());
    Run(30);
    ASSERT_LT(user.TotalDollar, 100000);
    ReachAndConfirm(shop->EquipButton->Owner());
    EXPECT_NE(user.CurrentBall, before);
    ReachAndConfirm(shop->HomeButton->Owner());
    Run(20);

    // Options: the volume goes down by Left on the slider; back leaves.
    ReachAndConfirm(home->Setting->Owner());
    ASSERT_TRUE(options->Owner().ActiveInHierarchy());
    float volume = options->SoundBar->Value();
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
    ASSERT_TRUE(result->Settled());
    while (!PopupBase::PopupStack.empty()) Back();
    ReachAndConfirm(result->Home->Owner());
    Run(10);
    EXPECT_FALSE(home->GameStart);
    EXPECT_TRUE(home->Play->Owner().ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Remotes, TvScenarioTest, ::testing::Values(Remote::Keys, Remote::Pad),
                         [](const auto& info) { return info.param == Remote::Keys ? "Keys" : "Controller"; });

}  // namespace
