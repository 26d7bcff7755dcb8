/*
 * Drives a World by hand and checks which component hooks run, in what order, and when objects and
 * components appear or vanish. Test components append a line per hook call to a journal vector
 * that the test owns. Clearing it between steps makes an expectation cover just the calls since
 * then. Tests that keep a journal declare it before the World, because destroying the World still
 * makes calls that write to it. The second group, WakeOrder, covers how template and scene
 * builders delay the waking of the components they add.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace probe {

// Records every call it receives into a shared journal.
class Recorder : public engine::Component {
public:
    // The journal is borrowed, so it must outlive the component. The tag prefixes each entry, as
    // in "c:disable", and tells a child's recorder from the default "r".
    explicit Recorder(std::vector<std::string>* journal, std::string tag = "r") : _journal(journal), _tag(std::move(tag)) {}
    void Note(const std::string& what) { _journal->push_back(_tag + ":" + what); }

protected:
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enable"); }
    void OnDisabled() override { Note("disable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnQuit() override { Note("quit"); }

private:
    std::vector<std::string>* _journal;
    std::string _tag;
};

class Other : public engine::Component {};

}  // namespace probe

namespace {

using engine::SceneObject;
using engine::World;

// A component added to an active object outside a builder wakes during Add, so create and enable
// are in the journal before any frame has run.
TEST(SceneModel, CallsArriveInFrameOrder) {
    std::vector<std::string> j;
    World world;
    SceneObject& o = world.CreateObject("A");
    o.Add<probe::Recorder>(&j);
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:enable"}));
    j.clear();

    world.Frame(0.02f);  // exactly one physics step; it runs before the first-frame call
    // The step of this frame leaves no "r:step": a component that has not had its first-frame call
    // yet is passed over by physics. The second frame shows the regular order, step before frame.
    EXPECT_EQ(j, (std::vector<std::string>{"r:first", "r:frame", "r:after"}));
    j.clear();
    world.Frame(0.02f);
    EXPECT_EQ(j, (std::vector<std::string>{"r:step", "r:frame", "r:after"}));
    j.clear();
    world.Frame(0.01f);  // not enough for a step
    EXPECT_EQ(j, (std::vector<std::string>{"r:frame", "r:after"}));
}

TEST(SceneModel, DisabledComponentWaitsForItsFirstFrameCall) {
    std::vector<std::string> j;
    World world;
    SceneObject& o = world.CreateObject("A");
    auto& r = o.Add<probe::Recorder>(&j);
    // Disabled before any frame has run, so the component is still owed its first-frame call.
    r.SetEnabled(false);
    world.Frame(0.016f);
    j.clear();
    world.Frame(0.016f);
    EXPECT_TRUE(j.empty());
    r.SetEnabled(true);
    world.Frame(0.016f);
    // The late first-frame call falls between enable and frame. With 0.016 s frames a physics step
    // is due in this third frame too (0.048 s in all against steps of 0.02 s), but it comes before
    // "r:first" and so is not delivered.
    EXPECT_EQ(j, (std::vector<std::string>{"r:enable", "r:first", "r:frame", "r:after"}));
}

// Activity has two levels: an object's own flag, and the effective state that also depends on its
// ancestors. Switching the parent changes just the second one for the child.
TEST(SceneModel, DeactivatingAParentDisablesTheSubtree) {
    std::vector<std::string> j;
    World world;
    SceneObject& parent = world.CreateObject("P");
    SceneObject& child = world.CreateObject("C", &parent);
    child.Add<probe::Recorder>(&j, "c");
    j.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    // No frame has run since SetActive, so the disable call is made inside it.
    EXPECT_EQ(j, (std::vector<std::string>{"c:disable"}));
    world.Frame(0.016f);
    // The size stays at 1 because a component under an inactive parent gets no frame calls.
    EXPECT_EQ(j.size(), 1u);
    parent.SetActive(true);
    EXPECT_EQ(j.back(), "c:enable");
}

TEST(SceneModel, DestroyedComponentReadsAsAbsentAtOnceAndIsFreedAtFrameEnd) {
    std::vector<std::string> j;
    World world;
    SceneObject& o = world.CreateObject("A");
    auto& r = o.Add<probe::Recorder>(&j);
    engine::Ref<probe::Recorder> ref(r);
    world.Frame(0.016f);
    j.clear();

    // Destroy only marks the component. Handles and lookups treat it as gone from here on, while
    // its memory and its last two calls wait for the end of the next frame.
    r.Destroy();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.Get<probe::Recorder>(), nullptr);
    EXPECT_TRUE(j.empty()) << "the destruction call waits for the end of the frame";
    world.Frame(0.016f);
    // There is no "r:frame" entry: a component marked as destroyed takes no part in the frame that
    // frees it.
    EXPECT_EQ(j, (std::vector<std::string>{"r:disable", "r:destroyed"}));
    EXPECT_TRUE(o.Components().empty());
}

TEST(SceneModel, DestroyedObjectTakesItsChildrenAndHandlesTurnEmpty) {
    std::vector<std::string> j;
    World world;
    SceneObject& parent = world.CreateObject("P");
    SceneObject& child = world.CreateObject("C", &parent);
    child.Add<probe::Recorder>(&j, "c");
    engine::Ref<SceneObject> childRef(child);
    parent.Destroy();
    // The plain child reference can still be used here because freeing waits for the frame below.
    child.Destroy();  // destroying a child of a destroyed object again must be harmless
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.FindObject("P"), nullptr);
    world.Frame(0.016f);
    EXPECT_EQ(j.back(), "c:destroyed");
    EXPECT_EQ(world.ActiveScene().RootCount(), 0u);
}

TEST(SceneModel, FindsComponentsByClassOverLoadedScenes) {
    World world;
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    SceneObject& kept = world.CreateObject("Kept");
    // A kept object survives scene loads, yet the searches below must still find it.
    kept.KeepAcrossLoads();
    a.Add<probe::Other>();
    b.Add<probe::Other>();
    kept.Add<probe::Other>();
    b.SetActive(false);
    // A and Kept match. B is inactive and is counted only when the argument is true, which gives
    // three.
    EXPECT_EQ(world.FindAll<probe::Other>().size(), 2u);
    EXPECT_EQ(world.FindAll<probe::Other>(true).size(), 3u);
    EXPECT_EQ(world.FindFirst<probe::Other>(), a.Get<probe::Other>());
    // The search in children begins with the object itself, so A finds its own component although
    // it has no children.
    EXPECT_EQ(a.GetInChildren<probe::Other>(), a.Get<probe::Other>());
    // The namespace separator "::" turns into a dot. The component instance must report the same
    // name as the template function.
    EXPECT_EQ(engine::DottedTypeName<probe::Other>(), "probe.Other");
    EXPECT_EQ(a.Get<probe::Other>()->TypeName(), "probe.Other");
}

TEST(SceneModel, ChildOrderAndPaths) {
    World world;
    SceneObject& root = world.CreateObject("Root");
    SceneObject& x = world.CreateObject("X", &root);
    SceneObject& y = world.CreateObject("Y", &root);
    world.CreateObject("Z", &y);
    EXPECT_EQ(x.SiblingIndex(), 0);
    // Y moves ahead of X, so index 0 now gives Y.
    y.SetAsFirstSibling();
    EXPECT_EQ(&root.Child(0), &y);
    // A path lists the names from the root down, joined by slashes, and the lookup takes the same
    // form. Find on an object starts below that object, so its path leaves out "Root", and a
    // missing name gives null.
    EXPECT_EQ(world.FindObject("Root/Y/Z")->Path(), "Root/Y/Z");
    EXPECT_EQ(root.Find("X/Nothing"), nullptr);
}

// The parent is moved, scaled and turned so that B's local values have to change for its world
// placement to stay the same. B's offset from A is (-9, 2, -2), which the scale of 2 halves to
// (-4.5, 1, -1) before the rotation is undone.
TEST(SceneModel, ReparentingKeepsWorldPlacement) {
    World world;
    SceneObject& a = world.CreateObject("A");
    a.GetTransform().SetLocalPosition({10, 0, 5});
    a.GetTransform().SetLocalScale({2, 2, 2});
    a.GetTransform().SetLocalRotation(engine::Quat::Euler(0, 90, 0));
    SceneObject& b = world.CreateObject("B");
    b.GetTransform().SetLocalPosition({1, 2, 3});
    b.SetParent(&a, true);
    engine::Vec3 p = b.GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // A world scale of 1 under a parent scaled by 2 needs a local scale of 0.5.
    EXPECT_NEAR(b.GetTransform().LossyScale().x, 1, 1e-4);
    // A null parent makes B a root again, so the scene counts A and B.
    b.SetParent(nullptr, false);
    EXPECT_EQ(world.ActiveScene().RootCount(), 2u);
}

// The inner block ends the World's life before the journal is checked, so the calls made by its
// destruction are included. The second Quit must not add another "r:quit".
TEST(SceneModel, QuitAndShutdownCallEveryComponentOnce) {
    std::vector<std::string> j;
    {
        World world;
        world.CreateObject("A").Add<probe::Recorder>(&j);
        world.Frame(0.016f);
        j.clear();
        world.Quit();
        world.Quit();
        EXPECT_TRUE(world.QuitRequested());
    }
    EXPECT_EQ(j, (std::vector<std::string>{"r:quit", "r:disable", "r:destroyed"}));
}

TEST(SceneModel, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : engine::Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> j;
    World world;
    world.CreateObject("T").Add<Thrower>();
    world.CreateObject("R").Add<probe::Recorder>(&j);
    // The capture has to exist before the frame so that it sees the message logged while the hook
    // fails.
    engine::LogCapture log;
    world.Frame(0.016f);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_NE(std::find(j.begin(), j.end(), "r:frame"), j.end());
}

}  // namespace

namespace {

TEST(SceneModel, APhysicsStepLastsTheFixedStepAtAnyTimeScale) {
    struct StepTimer : engine::Component {
        std::vector<float> seen;
        void OnPhysicsStep() override { seen.push_back(GetWorld().GetTime().DeltaTime()); }
    };
    engine::World world;
    auto& timer = world.CreateObject("T").Add<StepTimer>();
    // This frame's step comes before the timer's first-frame call, so nothing is recorded and the
    // count below starts from zero.
    world.Frame(0.02f);
    world.GetTime().SetTimeScale(0.5f);
    for (int i = 0; i < 8; ++i) world.Frame(0.02f);  // 0.08 s of game time: four steps
    ASSERT_EQ(timer.seen.size(), 4u);
    // Inside a step DeltaTime reports the fixed step, not the scaled 0.01 s of the frame around
    // it.
    for (float dt : timer.seen) EXPECT_FLOAT_EQ(dt, 0.02f);
    EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 0.01f) << "outside a step: the scaled frame time";
}

}  // namespace

namespace {

// Notes the value of its field at each call, so a test sees what the component woke with.
class Tuned : public engine::Component {
public:
    explicit Tuned(std::vector<std::string>* journal) : _journal(journal) {}
    // The default shows up in the journal when a component wakes before the test could assign a
    // value.
    int value = 0;

protected:
    void OnCreate() override { _journal->push_back("create " + std::to_string(value)); }
    void OnEnabled() override { _journal->push_back("enable " + std::to_string(value)); }
    void OnDestroyed() override { _journal->push_back("destroyed"); }
    void OnQuit() override { _journal->push_back("quit"); }

private:
    std::vector<std::string>* _journal;
};

TEST(WakeOrder, BuiltComponentsWakeWithTheirValuesOnceTheBuilderHasReturned) {
    std::vector<std::string> j;
    World world;
    // Nested templates: the inner one's components wait for the outer builder too.
    world.RegisterTemplate("Inner", [&](SceneObject& root) { root.Add<Tuned>(&j).value = 2; });
    // Nothing may wake until the outermost Instantiate has finished its builder. The inner
    // component is set to 2 by its own builder and then to 3 here, so 2 must never reach the
    // journal.
    world.RegisterTemplate("Outer", [&](SceneObject& root) {
        root.Add<Tuned>(&j).value = 1;
        SceneObject& inner = world.Instantiate("Inner", &root);
        EXPECT_TRUE(j.empty()) << "woke inside the builder";
        inner.Get<Tuned>()->value = 3;  // the outer builder adjusts what it made
        // The object is made through the scene because world.CreateObject counts as a run-time
        // creation and wakes its components at once, as the next test shows.
        SceneObject& hidden = root.GetScene().Create("Hidden", &root);
        hidden.SetActive(false);
        hidden.Add<Tuned>(&j).value = 4;
    });
    SceneObject& outer = world.Instantiate("Outer");
    EXPECT_EQ(j, (std::vector<std::string>{"create 1", "enable 1", "create 3", "enable 3"}));

    // The inactive one wakes when it first becomes active.
    j.clear();
    outer.Find("Hidden")->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"create 4", "enable 4"}));

    // A scene builder works the same way (the template's three objects go first).
    j.clear();
    // Loading finishes inside LoadScene, without a frame. Tuned has no disable hook, so each of
    // the three old components leaves just "destroyed".
    world.RegisterScene(3, "Built", [&](engine::Scene& scene) { scene.Create("A").Add<Tuned>(&j).value = 5; });
    world.LoadScene(3);
    EXPECT_EQ(j, (std::vector<std::string>{"destroyed", "destroyed", "destroyed", "create 5", "enable 5"}));

    // At run time a component wakes during the add, before any field is set.
    j.clear();
    world.CreateObject("Runtime").Add<Tuned>(&j).value = 6;
    EXPECT_EQ(j, (std::vector<std::string>{"create 0", "enable 0"}));
}

TEST(WakeOrder, AnObjectMadeAtRunTimeInsideABuilderWakesAtOnce) {
    // What a builder looks up on first use (a singleton) is ready for the builder to call.
    std::vector<std::string> j;
    World world;
    world.RegisterTemplate("T", [&](SceneObject&) {
        world.CreateObject("Service").Add<Tuned>(&j);
        EXPECT_EQ(j, (std::vector<std::string>{"create 0", "enable 0"}));
    });
    world.Instantiate("T");
    // Still two entries: the service's component must not be woken a second time when the builder
    // returns.
    EXPECT_EQ(j.size(), 2u);
}

// The World is destroyed without a call to Quit, and the component that woke still gets its quit
// call before its destruction call. The one on the inactive object adds nothing, so exactly one of
// each remains.
TEST(WakeOrder, AComponentThatNeverWokeGetsNoDestructionOrQuitCall) {
    std::vector<std::string> j;
    {
        World world;
        SceneObject& o = world.CreateObject("Off");
        o.SetActive(false);
        o.Add<Tuned>(&j);
        SceneObject& on = world.CreateObject("On");
        on.Add<Tuned>(&j);
        j.clear();
        world.Frame(0.016f);
    }
    EXPECT_EQ(j, (std::vector<std::string>{"quit", "destroyed"}));
}

}  // namespace
