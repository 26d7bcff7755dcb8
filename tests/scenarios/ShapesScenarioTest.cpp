#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "game/data/DataSelf.h"
#include "game/data/UserData.h"
#include "game/framework/Singleton.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/Timer.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupInfo.h"
#include "game/screens/HomeUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/TutorialUI.h"

namespace {

using Tromlet::PopupBase;

// The whole game drawn offscreen on a logical screen of the given shape, logged in and at home;
// every action a tap through the event system on the object's place on screen. Screenshots go
// to the build folder for a person to look at.
class ShapesScenarioTest : public ::testing::TestWithParam<engine::Vec2> {
protected:
    void SetUp() override { Start(GetParam()); }
    void TearDown() override {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        dataDir.reset();
    }
    void Start(engine::Vec2 size) {
        dataDir = std::make_unique<scenario::TempDataDir>("kv-shapes");
        Tromlet::Singleton<>::Quitting = false;
        PopupBase::PopupStack.clear();
        PopupBase::AlredyTriggerClose = false;
        world = std::make_unique<engine::World>();
        world->AddSystem<engine::Input>().AddSource(std::make_unique<engine::ScriptedInputSource>());
        events = &world->AddSystem<engine::EventSystem>(world.get());
        render = &world->AddSystem<engine::RenderSystem>(
            engine::RenderOptions{engine::RenderBackend::Offscreen, int(size.x), int(size.y)});
        render->SetDrawOnRequest(true);
        scenario::AddSilentGameSystems(*world, dataDir->Path());
        scenario::AddHeadlessGamesService(*world, dataDir->Path());
        scenario::RegisterGameWithDefaults(*world);
        scenario::RunToGameScene(*world, [this] { Frame(); });
        ASSERT_EQ(world->ActiveScene().BuildIndex(), 1);
        ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }));
        home = world->FindFirst<Tromlet::HomeUI>(true);
        shop = world->FindFirst<Tromlet::ShopUI>(true);
        result = world->FindFirst<Tromlet::ExtraTimeandSalary>(true);
        effect = world->FindFirst<Tromlet::GoalEffect>(true);
        ASSERT_TRUE(home && shop && result && effect);
        User().TutorialStatus = 1;  // the instruction pages have their own tests
        Run(10);
    }
    void Frame() {
        world->Workers().WaitIdle();
        world->Frame(1.0f / 60);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    void RunSeconds(float seconds) { Run(int(seconds * 60 + 0.5f)); }
    Tromlet::UserData& User() { return *Tromlet::DataSelf::GetInstance()->User; }
    void Tap(engine::SceneObject& object) {
        ASSERT_TRUE(object.ActiveInHierarchy()) << object.Path();
        engine::Vec2 at = object.Get<engine::LayoutRect>()->ScreenRect().Center();
        events->InjectPointer(at, true);
        events->InjectPointer(at, false);
        Run(20);
    }
    std::string Shape() const {
        return std::to_string(int(GetParam().x)) + "x" + std::to_string(int(GetParam().y));
    }
    void Shoot(const std::string& name) {
        render->RequestDraw();
        world->Frame(0);
        EXPECT_TRUE(render->Screenshot(std::string(KV_BINARY_DIR) + "/shapes-" + Shape() + "-" + name + ".png"));
    }
    // Whether a point of the pitch shows on the screen, as the main camera sees it.
    bool OnScreen(engine::Vec3 world) {
        engine::Camera* camera = engine::Camera::Main(*this->world);
        if (!camera) return false;
        engine::Vec3 p = camera->WorldToScreen(world);
        return p.x >= 0 && p.x <= GetParam().x && p.y >= 0 && p.y <= GetParam().y;
    }
    // Whether a UI object lies wholly on the screen.
    bool Inside(engine::SceneObject& object) {
        engine::RectF r = object.Get<engine::LayoutRect>()->ScreenRect();
        return r.x >= -0.5f && r.y >= -0.5f && r.XMax() <= GetParam().x + 0.5f && r.YMax() <= GetParam().y + 0.5f;
    }

    std::unique_ptr<scenario::TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    engine::EventSystem* events = nullptr;
    engine::RenderSystem* render = nullptr;
    Tromlet::HomeUI* home = nullptr;
    Tromlet::ShopUI* shop = nullptr;
    Tromlet::ExtraTimeandSalary* result = nullptr;
    Tromlet::GoalEffect* effect = nullptr;
};

// At the round's start the goal and the ball are both in view, and the screens' panels and
// buttons lie whole on the screen, whatever the window's shape; a round is played to its result.
TEST_P(ShapesScenarioTest, TheGoalTheBallAndEveryPanelShowAtAnyShape) {
    for (const char* button : {"Play", "Shop", "Setting", "Tutorial", "Leaderboard", "Achievements", "Stats"}) {
        SCOPED_TRACE(button);
        EXPECT_TRUE(Inside(*home->Owner().Find(button)));
    }
    User().LeaderboardGoal = 3;
    User().TotalDollar = 120;
    User().PlayTime = 9;  // the next round is the tenth: it brings the rate-us prompt
    home->HomeUIOn();
    Shoot("home");
    Tap(home->Tutorial->Owner());
    Run(20);
    Shoot("instructions");
    auto* pages = world->FindFirst<Tromlet::TutorialUI>(true);
    for (int page = 0; page < 2; ++page) Tap(pages->NextButton->Owner());
    Tap(pages->CloseButton->Owner());
    Run(20);

    Tap(home->Play->Owner());
    ASSERT_TRUE(home->GameStart);
    Run(10);
    EXPECT_TRUE(OnScreen(effect->Owner().GetTransform().Position())) << "the goal";
    EXPECT_TRUE(OnScreen(effect->Ball->GetTransform().Position())) << "the ball";
    Shoot("round");

    // Four goals beat the best of three; the offer, then the settled result.
    effect->TotalGoal = 4;
    effect->Dollar = 60;
    RunSeconds(10.2f);
    ASSERT_TRUE(result->OfferOpen());
    EXPECT_TRUE(Inside(result->ExtraTime->Owner()));
    Shoot("result-offer");
    RunSeconds(3.2f);
    ASSERT_TRUE(result->Settled());
    EXPECT_TRUE(result->BeatBest());
    for (engine::Button* b : {result->ExtraSalary.Get(), result->Home.Get(), result->Retry.Get()}) {
        SCOPED_TRACE(b->Owner().Name());
        EXPECT_TRUE(Inside(b->Owner()));
    }
    Run(40);
    auto* rate = world->FindFirst<RateUsPopup>(true);
    ASSERT_EQ(rate->RateUs->GetInteger("Event"), 1) << "the tenth round scored";
    Shoot("rate-us");
    Tap(rate->No->Owner());
    Run(20);
    Shoot("result-new-best");

    // A round without a goal: no offer, a cheer to try again.
    Tap(result->Retry->Owner());
    RunSeconds(10.2f);
    ASSERT_TRUE(result->Settled());
    EXPECT_TRUE(result->NiceTry->ActiveInHierarchy());
    Run(20);
    // Without an advertisement to show, the due interstitial says so; the player closes it.
    if (auto* info = world->FindFirst<Tromlet::PopupInfo>(); info && info->IsPopupActive()) {
        Shoot("no-video");
        Tap(info->CloseButton->Owner());
        Run(30);
    }
    Shoot("result-no-goal");

    Tap(result->Home->Owner());
    Tap(home->Shop->Owner());
    ASSERT_TRUE(home->InShopUI);
    EXPECT_TRUE(Inside(shop->UnlockButton->Owner()));
    Tap(shop->NextButton->Owner());
    Tap(shop->NextButton->Owner());
    Shoot("shop-too-dear");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapesScenarioTest,
                         ::testing::Values(engine::Vec2{540, 960}, engine::Vec2{960, 540}, engine::Vec2{960, 720}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& info) {
                             return info.param.x < info.param.y ? std::string("Portrait")
                                    : info.param.x / info.param.y > 1.5f ? std::string("Landscape")
                                                                         : std::string("FourByThree");
                         });

}  // namespace
