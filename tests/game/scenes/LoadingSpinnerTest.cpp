#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "game/framework/LoadingHold.h"
#include "game/scenes/GameTemplates.h"
#include "game/scenes/RoundScene.h"

namespace {

using Tromlet::LoadingHold;

// The full-screen indicator over the result screen, as when a result button asks for an
// advertisement: its spinner keeps clear of every word on the card. Held by anyone else as well,
// it turns in the middle again.
TEST(LoadingSpinner, WhileAnAdvertisementLoadsTheSpinnerKeepsOffTheResultCardsWords) {
    engine::World world;
    world.AddSystem<engine::RenderSystem>();
    Tromlet::RegisterGameTemplates(world);
    Tromlet::RegisterRoundTemplates(world);
    engine::SceneObject& result = world.Instantiate("ResultScreen");
    engine::SceneObject& front = world.Instantiate("LoadingFront");
    // The time-up panel comes in, as at the end of a round.
    result.Find("Result")->Get<engine::Animator>()->SetInteger("Event", 1);
    for (int i = 0; i < 20; ++i) world.Frame(0.02f);
    engine::LayoutRect& spinner = *front.Find("Ball")->Get<engine::LayoutRect>();
    const engine::Vec2 fullSize = spinner.SizeDelta();

    LoadingHold::Set(&front, LoadingHold::Owner::Ads, true);
    world.Frame(0.02f);
    ASSERT_TRUE(front.ActiveSelf());
    int words = 0;
    for (engine::Label* label : result.GetAllInChildren<engine::Label>()) {
        if (!label->Owner().ActiveInHierarchy() || label->Text().empty()) continue;
        ++words;
        EXPECT_FALSE(spinner.ScreenRect().Overlaps(label->Owner().Get<engine::LayoutRect>()->ScreenRect()))
            << label->Owner().Name();
    }
    EXPECT_GT(words, 4);

    LoadingHold::Set(&front, LoadingHold::Owner::Request, true);
    world.Frame(0.02f);
    EXPECT_NEAR(spinner.ScreenRect().Center().y, front.Get<engine::LayoutRect>()->ScreenRect().Center().y, 1.0f);
    EXPECT_EQ(spinner.SizeDelta(), fullSize) << "full size again in the middle";
    LoadingHold::Set(&front, LoadingHold::Owner::Request, false);
    LoadingHold::Set(&front, LoadingHold::Owner::Ads, false);
    EXPECT_FALSE(front.ActiveSelf());
}

}  // namespace
