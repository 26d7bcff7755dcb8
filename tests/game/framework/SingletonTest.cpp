/*
 * Exercises the lazy lookup of `Singleton<T>` through two small probe classes, each test running
 * in a fresh world from the shared fixture. A lookup returns the instance it already holds, else
 * searches the scenes, else creates a named object. The log capture is part of the evidence, since
 * each of these routes leaves a different number and level of lines. The last tests cover the ways
 * an instance stops being available: quitting, destruction and a scene load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/framework/Singleton.h"
#include "tests/game/framework/HubTestWorld.h"

namespace Tromlet {

// A singleton class of the tests' own, with its creation order recorded.
class ProbeSingleton : public Singleton<ProbeSingleton> {
public:
    bool keptAtAwake = false;
    int awakes = 0;

protected:
    // Records what is already true when the class's own creation code runs. The scene is compared
    // by address, so `keptAtAwake` turns true only if the owner was moved to the kept scene before
    // this call.
    void OnAwake() override {
        ++awakes;
        keptAtAwake = &Owner().GetScene() == &GetWorld().KeptScene();
    }
};

class SceneBoundSingleton : public Singleton<SceneBoundSingleton> {
public:
    // Persistence is switched off in the constructor because that runs before any awake step could
    // act on the flag.
    SceneBoundSingleton() { _persistent = false; }
};

}  // namespace Tromlet

namespace {

using Tromlet::ProbeSingleton;

const std::string kPrefix = "[Singleton<Tromlet.ProbeSingleton>] ";

// Counts root objects only, so a match deeper in a hierarchy is not seen. Destroyed roots are
// skipped because a scene may still list them.
size_t ObjectsNamed(engine::World& world, const std::string& name) {
    size_t count = 0;
    for (engine::Scene* scene : world.LoadedScenes())
        for (auto& root : scene->Roots())
            if (root->Name() == name && !root->IsDestroyed()) ++count;
    return count;
}

class SingletonTest : public HubTestWorld {};

TEST_F(SingletonTest, ALookupWithNoneCreatesOneNamedObjectAndKeepsIt) {
    engine::LogCapture log;
    ProbeSingleton* first = ProbeSingleton::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "(Singleton)Tromlet.ProbeSingleton");
    EXPECT_EQ(ObjectsNamed(*world, "(Singleton)Tromlet.ProbeSingleton"), 1u);
    // The second access must reuse the first object. The single log line checked below confirms
    // it, as another creation would have logged again.
    EXPECT_EQ(ProbeSingleton::Instance(), first);
    EXPECT_EQ(ObjectsNamed(*world, "(Singleton)Tromlet.ProbeSingleton"), 1u);

    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].text, kPrefix +
                                 "An instance is needed in the scene and no existing instances were found, so a new "
                                 "instance will be created.");
    // Persistence comes first, then the class's own creation code.
    EXPECT_TRUE(first->keptAtAwake);
    EXPECT_EQ(first->awakes, 1);
}

TEST_F(SingletonTest, AComponentInTheSceneIsFoundOnlyByALookup) {
    engine::SceneObject& holder = world->CreateObject("Holder");
    ProbeSingleton& placed = holder.Add<ProbeSingleton>();
    // The capture starts after the setup, so the zero below speaks for the lookup alone: finding
    // one placed component is silent.
    engine::LogCapture log;
    EXPECT_EQ(ProbeSingleton::GetInstance(), &placed);
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(ObjectsNamed(*world, "(Singleton)Tromlet.ProbeSingleton"), 0u);
}

TEST_F(SingletonTest, TwoInTheSceneKeepTheFirstAndDestroyTheOtherComponentOnly) {
    ProbeSingleton& first = world->CreateObject("A").Add<ProbeSingleton>();
    engine::SceneObject& secondHolder = world->CreateObject("B");
    ProbeSingleton& second = secondHolder.Add<ProbeSingleton>();
    engine::LogCapture log;

    EXPECT_EQ(ProbeSingleton::GetInstance(), &first);
    // Only the surplus component goes. Its holder may carry other components, so it has to
    // survive.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_FALSE(secondHolder.IsDestroyed());
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[0].text, kPrefix +
                                 "There should never be more than one Singleton of type Tromlet.ProbeSingleton in the "
                                 "scene, but 2 were found. The first instance found will be used, and all others "
                                 "will be destroyed.");

    // Later lookups answer the kept one without searching again.
    world->CreateObject("C").Add<ProbeSingleton>();
    // The component on C stays unnoticed because no new search runs, hence the log still holds
    // just the one warning from the first lookup.
    EXPECT_EQ(ProbeSingleton::GetInstance(), &first);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SingletonTest, WhileQuittingEveryLookupAnswersNothingWithAWarning) {
    ProbeSingleton* live = ProbeSingleton::GetInstance();
    ASSERT_NE(live, nullptr);
    world->Quit();
    // The flag sits on `Singleton<>`, not on the probe's own instantiation.
    EXPECT_TRUE(Tromlet::Singleton<>::Quitting);

    engine::LogCapture log;
    EXPECT_EQ(ProbeSingleton::GetInstance(), nullptr);
    EXPECT_EQ(ProbeSingleton::Instance(), nullptr);
    // Two lookups give two warnings, one each, although a live instance existed before quitting.
    EXPECT_EQ(log.CountContaining(kPrefix + "Instance will not be returned because the application is quitting."), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(SingletonTest, ADestroyedInstanceIsLookedForAgain) {
    ProbeSingleton* first = ProbeSingleton::GetInstance();
    first->Owner().Destroy();
    ProbeSingleton* second = ProbeSingleton::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

TEST_F(SingletonTest, PersistentInstancesOutliveASceneLoadAndOthersDoNot) {
    // The next scene is built empty, so nothing in it could supply an instance.
    world->RegisterScene(0, "Next", [](engine::Scene&) {});
    ProbeSingleton* kept = ProbeSingleton::GetInstance();
    Tromlet::SceneBoundSingleton* bound = Tromlet::SceneBoundSingleton::GetInstance();
    // The references report whether their target still exists, which a raw pointer cannot do after
    // the load.
    engine::Ref<ProbeSingleton> keptRef(kept);
    engine::Ref<Tromlet::SceneBoundSingleton> boundRef(bound);

    world->LoadScene(0);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(boundRef);
    EXPECT_EQ(ProbeSingleton::GetInstance(), kept);
}

}  // namespace
