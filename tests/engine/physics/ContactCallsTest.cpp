/*
 * Checks which contact and trigger calls components get from the physics steps, in what order and
 * with what data. Each test builds a small world, attaches components that record or count calls,
 * runs a number of frames and compares what was heard. Episodes shortens a recording by folding a
 * run of stay calls into one starred entry, so most checks do not depend on the number of steps.
 * Later tests destroy, disable or unload things while they touch and check which calls still come.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;
using engine::Vec3;

// A ball set down on a raised box with a push towards its edge: it rolls off and lands on the floor.
struct RollOffTheEdge : ::testing::Test {
    // Members are built in this order, so the world has to stay first: everything below is created
    // in it.
    engine::World world;
    engine::SceneObject& floor = StaticBox(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    // One unit high around y = 0.5, so its top is at y = 1 and its edge at x = 1. The ball, of
    // radius 0.25, starts resting on it at y = 1.25, 1.7 units from that edge.
    engine::SceneObject& platform = StaticBox(world, "Platform", {0, 0.5f, 0}, {2, 1, 2});
    engine::SceneObject& ball = Ball(world, "Ball", {-0.7f, 1.25f, 0});
    Recorder& onBall = ball.Add<Recorder>();
    Recorder& onPlatform = platform.Add<Recorder>();
    Recorder& onFloor = floor.Add<Recorder>();

    void SetUp() override { ball.Get<engine::RigidBody>()->SetVelocity({2, 0, 0}); }
};

TEST_F(RollOffTheEdge, EachObjectSeesOneEnterStayExitEpisodePerContact) {
    RunFrames(world, 180);
    // Checked first, because the expected episodes make sense only if the ball really left the
    // platform.
    ASSERT_LT(ball.GetTransform().Position().y, 0.3f) << "the ball should have come down to the floor";

    EXPECT_EQ(Episodes(onBall.calls),
              (std::vector<std::string>{"EnterContact Platform", "StayInContact Platform*", "ExitContact Platform",
                                        "EnterContact Floor", "StayInContact Floor*"}));
    EXPECT_EQ(Episodes(onPlatform.calls),
              (std::vector<std::string>{"EnterContact Ball", "StayInContact Ball*", "ExitContact Ball"}));
    EXPECT_EQ(Episodes(onFloor.calls), (std::vector<std::string>{"EnterContact Ball", "StayInContact Ball*"}));
    // The ball touches the platform from the very first step.
    EXPECT_EQ(onBall.calls.front(), "EnterContact Platform");
}

TEST_F(RollOffTheEdge, ContactRecordsDescribeTheOtherSide) {
    RunFrames(world, 180);
    // Index i means the same call in calls and contacts. The pointer into the vector stays good
    // because no frames run after it is taken.
    const engine::Contact* landing = nullptr;
    for (size_t i = 0; i < onBall.calls.size(); ++i)
        if (onBall.calls[i] == "EnterContact Floor") landing = &onBall.contacts[i];
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->object, &floor);
    EXPECT_EQ(landing->collider, floor.Get<engine::Collider>());
    EXPECT_EQ(landing->ownCollider, ball.Get<engine::Collider>());
    EXPECT_EQ(landing->body, nullptr) << "the floor is static";
    ASSERT_FALSE(landing->points.empty());
    EXPECT_NEAR(landing->points[0].normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(landing->points[0].position.y, 0.0f, 0.05f) << "about where the ball meets the floor";
    // The velocity is the other side's minus the listener's own: with the ball falling at 4, the
    // floor's is 0 - (-4) = 4.
    EXPECT_GT(landing->relativeVelocity.y, 1.0f) << "the floor rises towards the falling ball";

    // The same kind of contact heard from the other side: here the ball is the other object, so
    // the normal points down from it and a body is present.
    const engine::Contact& seenByPlatform = onPlatform.contacts.front();
    EXPECT_EQ(seenByPlatform.body, ball.Get<engine::RigidBody>());
    EXPECT_NEAR(seenByPlatform.points[0].normal.y, -1.0f, 1e-3f) << "from the ball down into the platform";
    EXPECT_TRUE(onPlatform.contacts.back().points.empty()) << "an exit has no points";
}

TEST(TriggerCalls, ABallFlyingThroughATriggerGetsEnterStayExitAndKeepsItsSpeed) {
    engine::World world;
    engine::SceneObject& gate = StaticBox(world, "Gate", {3, 0, 0}, {1, 2, 2});
    gate.Get<engine::Collider>()->isTrigger = true;
    engine::SceneObject& ball = Ball(world, "Ball", {0, 0, 0});
    auto& body = *ball.Get<engine::RigidBody>();
    body.useGravity = false;
    body.SetVelocity({5, 0, 0});
    Recorder& onBall = ball.Add<Recorder>();
    Recorder& onGate = gate.Add<Recorder>();

    RunFrames(world, 90);
    EXPECT_GT(ball.GetTransform().Position().x, 5.0f);
    // Compared exactly, since with gravity off nothing should change the velocity, not even
    // slightly.
    EXPECT_EQ(body.Velocity(), Vec3(5, 0, 0)) << "a trigger does not push";
    EXPECT_EQ(Episodes(onBall.calls),
              (std::vector<std::string>{"EnterTrigger Gate", "StayInTrigger Gate*", "ExitTrigger Gate"}));
    EXPECT_EQ(Episodes(onGate.calls),
              (std::vector<std::string>{"EnterTrigger Ball", "StayInTrigger Ball*", "ExitTrigger Ball"}));
    // Overlapping from x = 2.25 to 3.75 at 5 units a second: about 15 steps of 0.02 s.
    EXPECT_NEAR(onBall.Count("StayInTrigger"), 14, 2);
}

// Which overlapping pairs report, by what each side is.
TEST(TriggerCalls, OnlyPairsWithABodyOnOneSideAndAtMostOneTriggerReport) {
    // Static kinds have no body. BodyTrigger is a trigger on a kinematic body, so DynamicSolid is
    // the only kind that forces can move.
    enum Kind { StaticSolid, StaticTrigger, KinematicSolid, BodyTrigger, DynamicSolid };
    struct Case {
        Kind a, b;
        const char* expected;  // the first call on A, or "" for none
    };
    // Two triggers stay silent even with bodies. One trigger reports when either side has a body,
    // kinematic included, while two solids report only when one of them is dynamic.
    const Case cases[] = {
        {StaticTrigger, StaticSolid, ""},
        {StaticTrigger, StaticTrigger, ""},
        {BodyTrigger, BodyTrigger, ""},
        {KinematicSolid, StaticSolid, ""},
        {KinematicSolid, KinematicSolid, ""},
        {StaticTrigger, KinematicSolid, "EnterTrigger B"},
        {BodyTrigger, StaticSolid, "EnterTrigger B"},
        {DynamicSolid, StaticSolid, "EnterContact B"},
        {DynamicSolid, KinematicSolid, "EnterContact B"},
        {DynamicSolid, StaticTrigger, "EnterTrigger B"},
    };
    auto make = [](engine::World& world, const char* name, Kind kind, Vec3 at) -> Recorder& {
        engine::SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(at);
        if (kind == KinematicSolid || kind == BodyTrigger || kind == DynamicSolid) {
            auto& body = o.Add<engine::RigidBody>();
            body.isKinematic = kind != DynamicSolid;
            // Without gravity a dynamic box does not fall out of the overlap during the few
            // frames.
            body.useGravity = false;
        }
        o.Add<engine::BoxCollider>().isTrigger = kind == StaticTrigger || kind == BodyTrigger;
        return o.Add<Recorder>();
    };
    for (const Case& c : cases) {
        // The kinds print as their enum numbers, which tells the failing row apart from the
        // others.
        SCOPED_TRACE(testing::Message() << "kinds " << c.a << " and " << c.b);
        engine::World world;
        Recorder& a = make(world, "A", c.a, {0, 0, 0});
        Recorder& b = make(world, "B", c.b, {0.5f, 0, 0});
        RunFrames(world, 3);
        EXPECT_EQ(a.calls.empty() ? "" : a.calls.front(), std::string(c.expected));
        // Holds for the silent rows too, where both counts must be 0.
        EXPECT_EQ(a.calls.size(), b.calls.size()) << "both sides hear of the same pair";
    }
}

TEST(ContactCalls, DisablingEndsContactsAndEnablingStartsThemAgain) {
    engine::World world;
    engine::SceneObject& floor = StaticBox(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    engine::SceneObject& ball = Ball(world, "Ball", {0, 0.25f, 0});
    Recorder& onBall = ball.Add<Recorder>();
    RunFrames(world, 10);

    floor.Get<engine::Collider>()->SetEnabled(false);
    // The frame between off and on is where the exit is expected; the expected list has one exit
    // for each of the two interruptions.
    RunFrames(world, 1);
    floor.Get<engine::Collider>()->SetEnabled(true);
    RunFrames(world, 5);
    floor.SetActive(false);
    RunFrames(world, 1);
    floor.SetActive(true);
    RunFrames(world, 5);

    EXPECT_EQ(Episodes(onBall.calls),
              (std::vector<std::string>{"EnterContact Floor", "StayInContact Floor*", "ExitContact Floor",
                                        "EnterContact Floor", "StayInContact Floor*", "ExitContact Floor",
                                        "EnterContact Floor", "StayInContact Floor*"}));
    // The floor's top is at y = 0, so a resting ball has its centre at its radius, 0.25.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f) << "back on the floor, not through it";
}

// Destroys things from inside a contact call.
class Breaker : public engine::Component {
public:
    // May stay null, in which case only destroyOwnObject has an effect.
    engine::Component* victim = nullptr;
    bool destroyOwnObject = false;
    void OnEnterContact(const engine::Contact&) override {
        if (victim) victim->Destroy();
        if (destroyOwnObject) Owner().Destroy();
    }
};

// Counts calls into a number that outlives it.
class Tally : public engine::Component {
public:
    // Must be set before the first contact, as the calls write through it unchecked.
    int* hits = nullptr;
    void OnEnterContact(const engine::Contact&) override { ++*hits; }
    void OnStayInContact(const engine::Contact&) override { ++*hits; }
    void OnExitContact(const engine::Contact&) override { ++*hits; }
};

TEST(ContactCalls, ADestroyedComponentNeverHearsAgain) {
    engine::World world;
    StaticBox(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    engine::SceneObject& ball = Ball(world, "Ball", {0, 0.25f, 0});
    // Added before both tallies, so it hears the enter call first and can destroy one of them
    // before its turn.
    Breaker& breaker = ball.Add<Breaker>();
    int inCallHits = 0, laterHits = 0;
    Tally& destroyedInCall = ball.Add<Tally>();
    destroyedInCall.hits = &inCallHits;
    Tally& destroyedLater = ball.Add<Tally>();
    destroyedLater.hits = &laterHits;
    breaker.victim = &destroyedInCall;

    RunFrames(world, 5);
    EXPECT_EQ(inCallHits, 0) << "destroyed by an earlier component of the same call";
    // Shows that contacts were being reported, without which the equal count at the end would
    // prove nothing.
    ASSERT_GT(laterHits, 0);
    const int heard = laterHits;
    destroyedLater.Destroy();
    // The next frame still has it in memory during its physics steps; it must not be called.
    RunFrames(world, 10);
    EXPECT_EQ(laterHits, heard);
}

TEST(ContactCalls, AColliderDestroyedInACallEndsItsPairsWithoutFurtherCalls) {
    engine::World world;
    // Made before the floor on purpose: the order of creation decides which side hears first.
    engine::SceneObject& ball = Ball(world, "Ball", {0, 0.25f, 0});
    ball.Add<Breaker>().destroyOwnObject = true;
    engine::SceneObject& floor = StaticBox(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    Recorder& onFloor = floor.Add<Recorder>();

    RunFrames(world, 10);
    // The ball's side comes first (it was made first) and destroys the ball before the floor hears.
    EXPECT_TRUE(onFloor.calls.empty());
    EXPECT_EQ(world.FindObject("Ball"), nullptr);
}

TEST(ContactCalls, EachColliderOfABodyReportsItsOwnContacts) {
    engine::World world;
    // The top is at y = 0. The sphere at x = -1.5 is above the ledge, while the one at x = 1.5 is
    // past its end and has nothing below it.
    engine::SceneObject& ledge = StaticBox(world, "Ledge", {-3, -0.5f, 0}, {4, 1, 4});  // ends at x = -1
    Recorder& onLedge = ledge.Add<Recorder>();
    engine::SceneObject& dumbbell = world.CreateObject("Dumbbell");
    dumbbell.GetTransform().SetPosition({0, 0.6f, 0});
    dumbbell.Add<engine::RigidBody>();
    auto& overLedge = dumbbell.Add<engine::SphereCollider>();
    overLedge.center = {-1.5f, 0, 0};
    auto& overGap = dumbbell.Add<engine::SphereCollider>();
    overGap.center = {1.5f, 0, 0};

    RunFrames(world, 10);
    ASSERT_FALSE(onLedge.contacts.empty());
    // Both spheres share one body, so only the collider tells which of them touched.
    EXPECT_EQ(onLedge.contacts.front().collider, &overLedge);
    EXPECT_EQ(onLedge.contacts.front().body, dumbbell.Get<engine::RigidBody>());
    for (auto& contact : onLedge.contacts) EXPECT_NE(contact.collider, &overGap);
}

TEST(ContactCalls, UnloadingASceneEndsItsPhysicsWithoutCalls) {
    engine::World world;
    int hits = 0;
    world.RegisterScene(1, "Pitch", [&](engine::Scene&) {
        // Tally counts exit calls as well, so an exit sent during the unload would raise the
        // number.
        StaticBox(world, "Floor", {0, -0.5f, 0}, {10, 1, 10}).Add<Tally>().hits = &hits;
        Ball(world, "Ball", {0, 0.25f, 0});
    });
    // Same ball and height but no floor: if the old floor had survived, the ball would rest at
    // 0.25 and not fall below -1.
    world.RegisterScene(2, "Empty", [&](engine::Scene&) { Ball(world, "Ball", {0, 0.25f, 0}); });
    world.LoadScene(1);
    RunFrames(world, 10);
    ASSERT_GT(hits, 0);
    const int heard = hits;

    world.LoadScene(2);
    RunFrames(world, 30);
    EXPECT_EQ(hits, heard);
    EXPECT_LT(world.FindObject("Ball")->GetTransform().Position().y, -1.0f) << "no floor left from the old scene";
}

}  // namespace
