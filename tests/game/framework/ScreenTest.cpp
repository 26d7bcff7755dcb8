/*
 * Checks two components that keep a shared current instance but settle a second arrival
 * differently. With screens the newest takes over; with the quit fix the first stays and a later
 * one is removed. Both tests step a frame, because start-up and removal are not finished at the
 * moment of creation.
 */
#include <gtest/gtest.h>

#include "game/framework/IapApplicationQuitTempFix.h"
#include "game/framework/ScreenBase.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::IapApplicationQuitTempFix;
using Tromlet::ScreenBase;

class ScreenTest : public HubTestWorld {};

TEST_F(ScreenTest, TheNewestScreenIsCurrentAndItsStartSetsTheFramePacing) {
    // Turned on first, so that finding it off later shows the screen's start did it.
    world->GetTime().SetVerticalSync(true);
    ScreenBase& first = world->CreateObject("First").Add<ScreenBase>();
    ScreenBase& second = world->CreateObject("Second").Add<ScreenBase>();
    EXPECT_EQ(ScreenBase::GetInstance(), &second);
    EXPECT_FALSE(second.IsInitialize);

    Frames(1);
    // Either start marks the current screen, whichever screen runs it.
    EXPECT_TRUE(second.IsInitialize);
    EXPECT_FALSE(first.IsInitialize);
    EXPECT_FALSE(world->GetTime().VerticalSync());
    EXPECT_EQ(world->GetTime().TargetFrameRate(), 60);
}

TEST_F(ScreenTest, OnlyTheFirstQuitFixIsKeptALaterOneRemovesItsObject) {
    world->RegisterScene(0, "Later",
                         [](engine::Scene& scene) { scene.Create("Fix").Add<IapApplicationQuitTempFix>(); });
    engine::SceneObject& firstObject = world->CreateObject("Fix");
    IapApplicationQuitTempFix& kept = firstObject.Add<IapApplicationQuitTempFix>();
    EXPECT_EQ(IapApplicationQuitTempFix::Instance.Get(), &kept);
    // The component has moved its object to the kept scene, so loading another scene does not
    // remove it.
    EXPECT_EQ(&firstObject.GetScene(), &world->KeptScene());

    world->LoadScene(0);
    // Loading the scene creates the second fix; after this frame its object must be gone.
    Frames(1);
    EXPECT_EQ(IapApplicationQuitTempFix::Instance.Get(), &kept);
    EXPECT_EQ(world->FindAll<IapApplicationQuitTempFix>().size(), 1u);
}

}  // namespace
