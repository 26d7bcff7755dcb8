#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "game/data/DataSelf.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/UserData.h"
#include "game/framework/Manager.h"
#include "game/framework/ScreenBase.h"
#include "game/popups/PopupManager.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/screens/HomeUI.h"
#include "game/screens/TutorialUI.h"

namespace {

// The whole game, headless, playing one round with taps where a player's finger would go; then a
// second start from the same data directory reads what the round stored.
class RoundScenarioTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override { dataDir = std::make_unique<scenario::TempDataDir>("kv-round"); }
    void TearDown() override {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        dataDir.reset();
    }

    // Starts the game and runs it until the home screen is up.
    void Start() {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        engine::WorldOptions options;
        options.settleBackgroundWork = true;
        world = std::make_unique<engine::World>(options);
        auto source = std::make_unique<engine::ScriptedInputSource>();
        touches = source.get();
        world->AddSystem<engine::Input>().AddSource(std::move(source));
        world->AddSystem<engine::RenderSystem>();
        world->AddSystem<engine::EventSystem>(world.get());
        scenario::AddSilentGameSystems(*world, dataDir->Path());
        scenario::RegisterGameWithDefaults(*world);
        world->LoadScene(0);
        // The login asks the data question; the player agrees.
        ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Run(1); }));
        ASSERT_TRUE(Tromlet::ScreenBase::GetInstance() && Tromlet::ScreenBase::GetInstance()->IsInitialize);
        // The records come from the login sequence; a fresh directory gets a new player.
        auto* data = Tromlet::DataSelf::GetInstance();
        if (!data->User) {
            if (auto stored = Tromlet::Manager::GetInstance()->PlayerPref->LoadTable<Tromlet::UserData>()) {
                data->User = *stored;
            } else {
                data->CreateUser("scenario");
            }
        }
        home = world->FindFirst<Tromlet::HomeUI>(true);
        tap = world->FindFirst<Tromlet::TapArea>(true);
        effect = world->FindFirst<Tromlet::GoalEffect>(true);
        timer = world->FindFirst<Tromlet::Timer>(true);
        result = world->FindFirst<Tromlet::ExtraTimeandSalary>(true);
        home->HomeUIOn();
        Run(2);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    void RunSeconds(double s) { Run(static_cast<int>(s / kFrame + 0.5)); }
    // A finger's tap on a button, through the input the way a player's finger comes; the frames
    // around it last `frame` seconds each.
    void TapButton(engine::Button& button, float frame) {
        touches->Tap(Now() + 0.01, button.Owner().Get<engine::LayoutRect>()->ScreenRect().Center());
        for (int i = 0; i < 4; ++i) world->Frame(frame);
    }
    double Now() const { return world->GetTime().UnscaledTime(); }
    engine::Vec3 BallAt() { return tap->Ball->GetTransform().Position(); }
    engine::Vec3 GateAt() { return effect->GoalGate->GetTransform().Position(); }
    // The screen point a finger touches to push the ball towards a point.
    engine::Vec2 Behind(engine::Vec3 towards) {
        engine::Vec3 b = BallAt();
        engine::Vec3 d = engine::Vec3{towards.x - b.x, 0, towards.z - b.z}.Normalized();
        engine::Vec3 s = engine::Camera::Main(*world)->WorldToScreen(b - d * 0.55f);
        return {s.x, s.y};
    }

    std::unique_ptr<scenario::TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    engine::ScriptedInputSource* touches = nullptr;
    Tromlet::HomeUI* home = nullptr;
    Tromlet::TapArea* tap = nullptr;
    Tromlet::GoalEffect* effect = nullptr;
    Tromlet::Timer* timer = nullptr;
    Tromlet::ExtraTimeandSalary* result = nullptr;
    engine::Vec3 mark;
};

TEST_F(RoundScenarioTest, ARoundPlayedWithTapsIsPaidAndStoredAcrossARestart) {
    Start();
    auto& user = *Tromlet::DataSelf::GetInstance()->User;
    user.TutorialStatus = 1;
    home->Play->Press();
    Run(3);
    ASSERT_TRUE(home->GameStart);

    // Two dribbles up the pitch, then a shot once the ball is near.
    for (int i = 0; i < 2; ++i) {
        touches->Tap(Now() + 0.01, Behind(GateAt()));
        RunSeconds(1.5);
    }
    EXPECT_EQ(user.Dribble, 2);
    EXPECT_GT(BallAt().z, -4.5f + 1.5f);
    // Past the keeper: once he has swung well over to one side, into the gap on the other.
    engine::SceneObject& keeper = *effect->GoalGate->Find("KeeperSwing/Body");
    auto keeperX = [&] { return keeper.GetTransform().Position().x - GateAt().x; };
    for (int i = 0; i < 150 && std::fabs(keeperX()) < 0.6f; ++i) Run(1);
    touches->DoubleTap(Now() + 0.01, Behind(GateAt() + engine::Vec3{keeperX() > 0 ? -1.0f : 1.0f, 0, 1}));
    RunSeconds(0.8);
    ASSERT_EQ(effect->TotalGoal, 1);
    int dollars = effect->Dollar;
    Tromlet::GoalKind kind = effect->LastKind;
    EXPECT_EQ(dollars, Tromlet::PayOf(kind).dollars);

    // No more touches: the next countdown runs out, the offer lapses, the result shows.
    RunSeconds(1.5 + 10.2);
    EXPECT_TRUE(timer->TimeUp);
    EXPECT_TRUE(result->OfferOpen());
    RunSeconds(3.1);
    ASSERT_TRUE(result->Settled());
    EXPECT_EQ(result->SalaryText->Text(), std::to_string(dollars));
    result->Home->Press();
    Run(3);
    EXPECT_FALSE(home->GameStart);
    EXPECT_EQ(home->Salary->Text(), std::to_string(dollars));

    int dribbles = user.Dribble;
    Start();
    auto stored = Tromlet::Manager::GetInstance()->PlayerPref->LoadTable<Tromlet::UserData>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->TotalDollar, dollars);
    EXPECT_EQ(stored->TotalGoalScored, 1);
    EXPECT_EQ(stored->PlayTime, 1);
    EXPECT_EQ(stored->Dribble, dribbles);
    EXPECT_EQ(stored->goal + stored->longGoal + stored->crossbarGoal + stored->longCrossbarGoal + stored->dribbleGoal, 1);
    EXPECT_EQ(stored->LeaderboardGoal, 1);
}

// The back key in a round: pause, resume; nothing once time is up or while the first-round pages
// hold the round.
TEST_F(RoundScenarioTest, TheBackKeyPausesAndResumesARunningRoundOnly) {
    Start();
    auto& user = *Tromlet::DataSelf::GetInstance()->User;
    user.TutorialStatus = 0;
    auto back = [&] {
        touches->PressKey(Now() + 0.01, engine::Key::Escape);
        Run(5);
    };
    home->Play->Press();
    Run(3);
    back();
    EXPECT_FALSE(timer->isPaused) << "the instruction pages hold the round";
    world->FindFirst<Tromlet::TutorialUI>(true)->CloseButtonClicked();
    Run(3);
    back();
    EXPECT_TRUE(timer->isPaused);
    EXPECT_EQ(world->GetTime().TimeScale(), 0);
    back();
    EXPECT_FALSE(timer->isPaused);
    EXPECT_EQ(world->GetTime().TimeScale(), 1);
    RunSeconds(10.5);
    ASSERT_TRUE(timer->TimeUp);
    back();
    EXPECT_FALSE(timer->isPaused);
    EXPECT_EQ(world->GetTime().TimeScale(), 1);
}

// The remote's, keyboard's or controller's confirm kicks only a running round: not under the
// PAUSED overlay, not under a popup, and not while the world is covered.
TEST_F(RoundScenarioTest, TheConfirmKeyKicksOnlyWhileTheRoundRunsUncovered) {
    Start();
    auto& user = *Tromlet::DataSelf::GetInstance()->User;
    user.TutorialStatus = 1;
    home->Play->Press();
    Run(3);
    ASSERT_TRUE(tap->Enabled());
    mark = BallAt();
    auto confirm = [&] {
        touches->PressControllerButton(Now() + 0.01, engine::ControllerButton::A);
        RunSeconds(0.5);
    };
    auto expectNoKick = [&](const char* under) {
        ASSERT_EQ(user.Dribble, 0);
        confirm();
        EXPECT_EQ(user.Dribble, 0) << under;
        EXPECT_NEAR(BallAt().z, mark.z, 0.01f) << under;
    };

    touches->PressKey(Now() + 0.01, engine::Key::Escape);
    Run(5);
    ASSERT_TRUE(timer->isPaused);
    expectNoKick("paused");
    touches->PressKey(Now() + 0.01, engine::Key::Escape);
    Run(5);
    ASSERT_FALSE(timer->isPaused);

    Tromlet::Manager::GetInstance()->Popup->Info().SetCustomInfoText("A message").Show();
    Run(30);
    ASSERT_FALSE(Tromlet::PopupBase::PopupStack.empty());
    expectNoKick("under a popup");
    Tromlet::PopupBase::HideAllActivePopup();
    Run(30);

    world->BeginCover();
    touches->PressControllerButton(Now() + 0.01, engine::ControllerButton::A);
    Run(30);
    world->EndCover();
    RunSeconds(0.5);
    EXPECT_EQ(user.Dribble, 0) << "covered";

    // The same press kicks once the round runs uncovered.
    confirm();
    EXPECT_EQ(user.Dribble, 1);
    EXPECT_GT(BallAt().z, mark.z + 0.1f);
}

// Play, the first-round pages' OK and Retry switch the tap area on in the frame of their click;
// the finger that pressed them is still the UI's and must not kick the ball lying under them.
struct ButtonTapCase {
    const char* name;
    float frame;
};

class ButtonTapTest : public RoundScenarioTest, public ::testing::WithParamInterface<ButtonTapCase> {};

TEST_P(ButtonTapTest, AButtonTapDoesNotKickTheBallBehindIt) {
    const float frame = GetParam().frame;
    Start();
    auto& user = *Tromlet::DataSelf::GetInstance()->User;
    auto expectBallOnItsMark = [&](const char* after) {
        RunSeconds(1.0);
        EXPECT_EQ(user.Dribble, 0) << after;
        EXPECT_NEAR(BallAt().x, mark.x, 0.01f) << after;
        EXPECT_NEAR(BallAt().z, mark.z, 0.01f) << after;
    };
    // The first round opens with the instruction pages; their OK hands the round to the player.
    user.TutorialStatus = 0;
    TapButton(*home->Play, frame);
    ASSERT_TRUE(home->GameStart);
    mark = BallAt();
    auto* pages = world->FindFirst<Tromlet::TutorialUI>(true);
    ASSERT_TRUE(pages->InTutorialCheck);
    RunSeconds(1.0);
    TapButton(*pages->NextButton, frame);
    TapButton(*pages->NextButton, frame);
    ASSERT_EQ(pages->TutorialScene, 2);
    TapButton(*pages->CloseButton, frame);
    ASSERT_FALSE(pages->InTutorialCheck);
    ASSERT_TRUE(tap->Enabled());
    expectBallOnItsMark("OK");

    // A round with no touches runs out; Retry starts the next at once.
    RunSeconds(1.5 + 10.2 + 3.1);
    ASSERT_TRUE(result->Settled());
    TapButton(*result->Retry, frame);
    ASSERT_TRUE(tap->Enabled());
    expectBallOnItsMark("Retry");

    // A later round goes straight from Play to the pitch.
    result->Home->Press();
    Run(3);
    ASSERT_FALSE(home->GameStart);
    TapButton(*home->Play, frame);
    ASSERT_TRUE(tap->Enabled());
    expectBallOnItsMark("Play");
}

INSTANTIATE_TEST_SUITE_P(Frames, ButtonTapTest,
                         ::testing::Values(ButtonTapCase{"Steady", 1.0f / 60}, ButtonTapCase{"Slow", 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
