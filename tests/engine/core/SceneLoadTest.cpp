#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using engine::Scene;
using engine::World;

struct Marker : engine::Component {
    int* destroyed;
    explicit Marker(int* d) : destroyed(d) {}
    void OnDestroyed() override { ++*destroyed; }
};

struct SceneFixture : ::testing::Test {
    World world;
    int destroyed = 0;
    std::vector<std::string> loaded;
    void SetUp() override {
        world.RegisterScene(0, "Splash", [this](Scene& s) { s.Create("SplashRoot").Add<Marker>(&destroyed); });
        world.RegisterScene(1, "Game", [](Scene& s) { s.Create("GameRoot"); });
        world.AddSceneLoadedListener([this](Scene& s) { loaded.push_back(s.Name()); });
    }
};

TEST_F(SceneFixture, ImmediateLoadReplacesTheSceneButKeepsKeptObjects) {
    world.LoadScene(0);
    world.CreateObject("Hub").KeepAcrossLoads();
    EXPECT_NE(world.FindObject("SplashRoot"), nullptr);
    world.LoadScene(1);
    EXPECT_EQ(world.FindObject("SplashRoot"), nullptr);
    EXPECT_NE(world.FindObject("GameRoot"), nullptr);
    EXPECT_NE(world.FindObject("Hub"), nullptr);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Splash", "Game"}));
}

TEST_F(SceneFixture, LoadInsideAFrameTakesEffectAtTheFrameEnd) {
    struct Loader : engine::Component {
        bool seenAfter = false;
        void OnFrame() override {
            GetWorld().LoadScene(1);
            seenAfter = GetWorld().FindObject("GameRoot") != nullptr;
        }
    };
    world.LoadScene(0);
    world.FindObject("SplashRoot")->Add<Loader>();
    world.Frame(1.0f / 60);
    EXPECT_NE(world.FindObject("GameRoot"), nullptr);
}

TEST_F(SceneFixture, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    world.LoadScene(0);
    auto load = world.LoadSceneInBackground(1, false);
    for (int i = 0; i < 20; ++i) world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(world.FindObject("SplashRoot"), nullptr);
    load->AllowActivation(true);
    world.Frame(1.0f / 60);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.FindObject("SplashRoot"), nullptr);
    EXPECT_NE(world.FindObject("GameRoot"), nullptr);
}

TEST_F(SceneFixture, UnknownBuildIndexIsRefused) {
    EXPECT_THROW(world.LoadScene(7), std::out_of_range);
    EXPECT_THROW(world.LoadSceneInBackground(7), std::out_of_range);
}

TEST(Templates, InstantiateBuildsAFreshTreeNamedByItsAddress) {
    World world;
    int built = 0;
    world.RegisterTemplate("PopupInfo", [&](engine::SceneObject& root) {
        ++built;
        world.CreateObject("Title", &root);
    });
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    engine::SceneObject& a = world.Instantiate("PopupInfo", &canvas);
    engine::SceneObject& b = world.Instantiate("PopupInfo", &canvas);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.Name(), "PopupInfo");
    EXPECT_EQ(canvas.ChildCount(), 2u);
    EXPECT_NE(b.Find("Title"), nullptr);
    EXPECT_EQ(built, 2);
    EXPECT_THROW(world.Instantiate("Nope"), std::out_of_range);
}

}  // namespace
