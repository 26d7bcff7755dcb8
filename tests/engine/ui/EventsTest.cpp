#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiStage.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiGroup.h"

namespace {

using engine::Button;
using engine::SceneObject;
using engine::Vec2;
using uitest::RectOf;
using uitest::UiStage;

// Keeps the order of the hits, topmost first, so one comparison checks both who was hit and how
// they stack. A hit without an object shows as "?".
std::vector<std::string> Names(const std::vector<engine::EventSystem::RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.object ? h.object->Name() : "?");
    return out;
}

// Notes every pointer call it receives.
class Probe : public engine::Component,
              public engine::PointerDownHandler,
              public engine::PointerUpHandler,
              public engine::ClickHandler {
public:
    std::vector<std::string> calls;
    // Stays 0 until a click arrives; down and up leave it alone.
    int lastClickCount = 0;
    void OnPointerDown(engine::PointerEvent&) override { calls.push_back("down"); }
    void OnPointerUp(engine::PointerEvent&) override { calls.push_back("up"); }
    void OnPointerClick(engine::PointerEvent& e) override {
        calls.push_back("click");
        lastClickCount = e.clickCount;
    }
};

// Three overlapping boxes on the main canvas and a popup canvas above it, all around the
// screen centre (270, 480).
struct Layers : UiStage {
    // A canvas unit is half a pixel, so on screen Back spans x 170 to 370, Front 220 to 320, Inner
    // 245 to 295 and Popup 295 to 395. Creation order matters too: Front comes after Back and is
    // therefore drawn over it.
    Layers() {
        back = &Box("Back", nullptr, {}, {400, 400});
        front = &Box("Front", nullptr, {}, {200, 200});
        inner = &Box("Inner", front, {}, {100, 100});
        auto& popupCanvas = world.CreateObject("PopupCanvas");
        popupCanvas.Add<engine::Canvas>().SetScreenSize(Vec2{540, 960});
        popupCanvas.Get<engine::Canvas>()->SetSortOrder(10);
        popup = &Box("Popup", &popupCanvas, {150, 0}, {200, 200});
    }
    SceneObject* back;
    SceneObject* front;
    SceneObject* inner;
    SceneObject* popup;
};

TEST(Raycast, TopmostFirstByCanvasOrderThenDrawOrder) {
    Layers s;
    const Vec2 centre{270, 480};
    EXPECT_EQ(Names(s.events.RaycastAll(centre)), (std::vector<std::string>{"Inner", "Front", "Back"}));
    // The popup canvas sorts above although it was created later in the same scene as well.
    const Vec2 onPopup{300, 480};
    // x 300 is on Popup, Front and Back but 5 pixels past Inner's edge, which is why Inner is not
    // in the list.
    EXPECT_EQ(Names(s.events.RaycastAll(onPopup)), (std::vector<std::string>{"Popup", "Front", "Back"}));
    s.world.FindObject("PopupCanvas")->Get<engine::Canvas>()->SetSortOrder(-1);
    // Below the main canvas even the popup's only box comes last: canvas order is compared before
    // anything inside a canvas.
    EXPECT_EQ(Names(s.events.RaycastAll(onPopup)), (std::vector<std::string>{"Front", "Back", "Popup"}));

    // Later siblings are on top; moving one first puts it under.
    s.front->SetAsFirstSibling();
    // Front takes its child along, so Inner is now under Back as well, although it is deeper in
    // the tree.
    EXPECT_EQ(s.events.Raycast(centre)->object->Name(), "Back");
    EXPECT_TRUE(s.events.RaycastAll({5, 5}).empty());
    EXPECT_FALSE(s.events.Raycast({5, 5}).has_value());
}

TEST(Raycast, IgnoredGraphicsGroupsMasksAndInactiveObjects) {
    Layers s;
    const Vec2 centre{270, 480};
    s.inner->Get<engine::UiImage>()->raycastTarget = false;
    EXPECT_EQ(Names(s.events.RaycastAll(centre)), (std::vector<std::string>{"Front", "Back"}));

    auto& group = s.front->Add<engine::UiGroup>();
    // The group speaks for the whole subtree: Front drops out although its own image still has
    // raycastTarget set.
    group.blocksRaycasts = false;
    EXPECT_EQ(Names(s.events.RaycastAll(centre)), (std::vector<std::string>{"Back"}));
    // A group further down that ignores its parents catches the pointer again.
    s.inner->Get<engine::UiImage>()->raycastTarget = true;
    s.inner->Add<engine::UiGroup>().ignoreParentGroups = true;
    EXPECT_EQ(Names(s.events.RaycastAll(centre)), (std::vector<std::string>{"Inner", "Back"}));
    group.blocksRaycasts = true;

    // A fully transparent graphic still catches the pointer; an inactive one does not.
    s.front->Get<engine::UiImage>()->SetAlpha(0);
    EXPECT_EQ(Names(s.events.RaycastAll(centre)), (std::vector<std::string>{"Inner", "Front", "Back"}));
    // Inner goes with its inactive parent, even though its own group ignores parent groups.
    s.front->SetActive(false);
    EXPECT_EQ(Names(s.events.RaycastAll(centre)), (std::vector<std::string>{"Back"}));
    s.front->SetActive(true);

    // A mask hides the parts of its children outside it: Inner pokes out of a shrunken Front.
    s.front->Add<engine::RectMask>();
    // Inner grows to 150 pixels, y 405 to 555, while Front stays at y 430 to 530. The point at y
    // 545 is thus on Inner but outside the mask, and only Back is left to catch it.
    RectOf(*s.inner).SetSizeDelta({300, 300});
    const Vec2 outsideFront{270, 545};
    EXPECT_EQ(Names(s.events.RaycastAll(outsideFront)), (std::vector<std::string>{"Back"}));
    EXPECT_EQ(Names(s.events.RaycastAll(centre)), (std::vector<std::string>{"Inner", "Front", "Back"}));
}

TEST(PointerRouting, TheTopmostTargetBlocksAndHandlersAreFoundUpward) {
    UiStage s;
    auto& button = s.Box("Button", nullptr, {}, {300, 120});
    int clicks = 0;
    button.Add<Button>().onClick.AddListener([&] { ++clicks; });
    // The caption is a graphic over the button: the click goes up to the button.
    auto& caption = s.Box("Caption", &button, {}, {200, 80}, false);
    // The label is the topmost graphic here and has no click handler, so the search climbs from it
    // to its parent.
    caption.Add<engine::Label>();
    s.Click({270, 480});
    EXPECT_EQ(clicks, 1);

    // A transparent overlay over everything takes the pointer, and it has no handler: nothing clicks.
    auto& overlay = s.Box("Overlay", nullptr, {}, {1080, 1920});
    overlay.Get<engine::UiImage>()->SetAlpha(0);
    // The search for a handler goes up from the topmost hit only. It does not go on to the next
    // hit below, so the button under the overlay hears nothing.
    s.Click({270, 480});
    EXPECT_EQ(clicks, 1);
    overlay.Get<engine::UiImage>()->raycastTarget = false;
    s.Click({270, 480});
    EXPECT_EQ(clicks, 2);
}

TEST(PointerRouting, AClickNeedsDownAndUpOnTheSameTarget) {
    UiStage s;
    auto& a = s.Box("A", nullptr, {-200, 0}, {200, 200});
    auto& b = s.Box("B", nullptr, {200, 0}, {200, 200});
    auto& probeA = a.Add<Probe>();
    auto& probeB = b.Add<Probe>();
    const Vec2 onA{170, 480}, onB{370, 480};

    s.Press(onA);
    s.Release(onB);
    // The release goes to the object that was pressed, not to the one under the pointer, so A can
    // end its press while B gets no stray "up". No click follows, as the two targets differ.
    EXPECT_EQ(probeA.calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(probeB.calls.empty());

    probeA.calls.clear();
    s.Click(onA);
    EXPECT_EQ(probeA.calls, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(probeA.lastClickCount, 1);
    s.Click(onA);  // at once again: a double click
    EXPECT_EQ(probeA.lastClickCount, 2);
    // No frame runs between the two clicks above, so no time passes and they count as a pair. Half
    // a second later the count starts again at 1.
    s.world.Frame(0.5f);
    s.Click(onA);
    EXPECT_EQ(probeA.lastClickCount, 1);

    // A handler that is disabled is passed over.
    probeB.SetEnabled(false);
    s.Click(onB);
    EXPECT_TRUE(probeB.calls.empty());
}

TEST(PointerRouting, ADragTakenByAScrollViewCancelsTheButtonsClick) {
    UiStage s;
    auto& view = s.Box("View", nullptr, {}, {600, 600});
    auto& content = s.Box("Content", &view, {}, {600, 1800});
    auto& scroll = view.Add<engine::ScrollView>();
    scroll.content = content.Get<engine::LayoutRect>();
    scroll.horizontal = false;
    auto& item = s.Box("Item", &content, {}, {400, 200});
    int clicks = 0;
    item.Add<Button>().onClick.AddListener([&] { ++clicks; });

    // Clamped so the value compared later is a plain position in 0..1 even if the view starts out
    // of range.
    float before = engine::Clamp01(scroll.VerticalNormalizedPosition());
    s.Drag({270, 480}, {270, 560});
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(scroll.VerticalNormalizedPosition(), before);
    // Taking over the drag must also end the button's pressed state, or it would stay pressed with
    // no click to follow.
    EXPECT_FALSE(item.Get<Button>()->IsPressed());
    // A short wobble below the drag threshold is still a click.
    s.Drag({270, 560}, {273, 562}, 2);
    // The item began at y 430 to 530 and moved up with the content, which is why a press at y 560
    // lands on it.
    EXPECT_EQ(clicks, 1);
}

TEST(Buttons, BoundListenersSurviveRemoveAllListeners) {
    UiStage s;
    auto& button = s.Box("Close", nullptr, {}, {200, 100}).Add<Button>();
    std::vector<std::string> ran;
    button.onClick.AddBoundListener([&] { ran.push_back("bound"); });
    int id = button.onClick.AddListener([&] { ran.push_back("caller"); });
    button.onClick.AddListener([&] { ran.push_back("second caller"); });
    // An empty function is refused and gets id 0, so it is not in the list when the button is
    // pressed below.
    EXPECT_EQ(button.onClick.AddListener({}), 0);

    button.Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"bound", "caller", "second caller"}));
    ran.clear();
    button.onClick.RemoveListener(id);
    button.Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"bound", "second caller"}));
    ran.clear();
    // Clears only what AddListener added. Bound listeners are kept and counted apart, so the
    // button's own action outlives a caller that resets the list.
    button.onClick.RemoveAllListeners();
    s.Click({270, 480});
    EXPECT_EQ(ran, (std::vector<std::string>{"bound"}));
    EXPECT_EQ(button.onClick.BoundListenerCount(), 1u);
    EXPECT_EQ(button.onClick.ListenerCount(), 0u);
}

TEST(Buttons, UnusableButtonsIgnoreClicksButPressStillRuns) {
    UiStage s;
    auto& object = s.Box("Confirm", nullptr, {}, {200, 100});
    auto& button = object.Add<Button>();
    int runs = 0;
    button.onClick.AddListener([&] { ++runs; });
    auto& image = *object.Get<engine::UiImage>();

    button.SetInteractable(false);
    s.Click({270, 480});
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(image.StateTint(), button.colors.disabled);
    // Press() runs the listeners without asking whether the button is usable; only the pointer
    // path checks that.
    button.Press();
    EXPECT_EQ(runs, 1);

    button.SetInteractable(true);
    object.Add<engine::UiGroup>().interactable = false;  // a closing popup's group
    s.Click({270, 480});
    EXPECT_EQ(runs, 1);
    object.Get<engine::UiGroup>()->interactable = true;
    s.Press({270, 480});
    // The tint is read right after the press with no frame in between, so it has to change at
    // once.
    EXPECT_EQ(image.StateTint(), button.colors.pressed);
    s.Release({270, 480});
    EXPECT_EQ(runs, 2);
    EXPECT_NE(image.StateTint(), button.colors.pressed);
}

TEST(Buttons, ListenersThatThrowOrEditTheListDoNotLoseTheOthers) {
    UiStage s;
    auto& button = s.Box("Button", nullptr, {}, {200, 100}).Add<Button>();
    std::vector<std::string> ran;
    // This listener empties the list it is being called from and adds a new one. The press works
    // through the listeners as they stood when it began: "last" still runs though already removed,
    // and "added later" waits for the next press.
    button.onClick.AddListener([&] {
        ran.push_back("clearing");
        button.onClick.RemoveAllListeners();
        button.onClick.AddListener([&] { ran.push_back("added later"); });
    });
    button.onClick.AddListener([&] { throw std::runtime_error("broken listener"); });
    button.onClick.AddListener([&] { ran.push_back("last"); });
    // Set up before the press so that it catches the message logged for the throwing listener; the
    // exception itself must not leave Press().
    engine::LogCapture log;
    button.Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"clearing", "last"}));
    EXPECT_TRUE(log.Contains("broken listener"));
    ran.clear();
    button.Press();
    EXPECT_EQ(ran, (std::vector<std::string>{"added later"}));
}

TEST(EventSystemInput, TapsFromTheInputSystemClickAndSelect) {
    UiStage stage({540, 960}, true);
    engine::World& world = stage.world;
    engine::ScriptedInputSource* script = stage.script;
    engine::EventSystem& events = stage.events;
    auto& object = stage.Box("Play", nullptr, {}, {300, 150});
    int clicks = 0;
    object.Add<Button>().onClick.AddListener([&] { ++clicks; });

    script->Tap(0.05, {270, 480});
    script->Tap(0.4, {20, 20});  // beside the button
    for (int i = 0; i < 40; ++i) world.Frame(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
    // The tap beside the button cleared the selection the first tap made.
    EXPECT_EQ(events.Selected(), nullptr);

    script->Drag(world.GetTime().UnscaledTime() + 0.05, {270, 480}, {275, 485}, 0.2);
    for (int i = 0; i < 30; ++i) world.Frame(1 / 60.0f);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(events.Selected(), &object);
}

// Under a full-screen cover the press belongs to the cover: neither a tap made under it nor a
// press that began before it and ended under it clicks what lies beneath.
TEST(EventSystemInput, NoTapOrPressAcrossACoverClicksTheUiUnderIt) {
    struct Case {
        const char* name;
        double down, up;  // seconds after the start; the cover is up from 0.5 to 1.0
        int clicks;
    };
    const Case cases[] = {
        {"before the cover", 0.1, 0.2, 1},
        {"under the cover", 0.6, 0.7, 0},
        {"pressed before, released under", 0.3, 0.7, 0},
        {"pressed under, released after", 0.7, 1.2, 0},
        {"after the cover", 1.2, 1.3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiStage stage({540, 960}, true);
        engine::World& world = stage.world;
        engine::ScriptedInputSource* script = stage.script;
        auto& object = stage.Box("Play", nullptr, {}, {300, 150});
        int clicks = 0;
        object.Add<Button>().onClick.AddListener([&] { ++clicks; });

        script->Hold(c.down, {270, 480}, c.up - c.down);
        bool covered = false;
        for (int i = 0; i < 90; ++i) {
            double now = world.GetTime().UnscaledTime();
            if (!covered && now >= 0.5 && now < 1.0) {
                world.BeginCover();
                covered = true;
            } else if (covered && now >= 1.0) {
                world.EndCover();
                covered = false;
            }
            world.Frame(1 / 60.0f);
        }
        EXPECT_EQ(clicks, c.clicks);
    }
}

// Counts the touches the game's world sees: frames whose physics steps saw a touch end (all the
// steps of a frame see the same touches), as the tap area reads them, and touches beginning in
// frames.
class WorldTouches : public engine::Component {
public:
    int stepEnds = 0, frameBegins = 0;

protected:
    void OnPhysicsStep() override {
        auto& input = *GetWorld().GetSystem<engine::Input>();
        for (int i = 0; i < input.TouchCount(); ++i)
            if (input.GetTouch(i).phase == engine::TouchPhase::Ended) _endedInSteps = true;
    }
    void OnFrame() override {
        auto& input = *GetWorld().GetSystem<engine::Input>();
        for (int i = 0; i < input.TouchCount(); ++i)
            if (input.GetTouch(i).phase == engine::TouchPhase::Began) ++frameBegins;
        if (_endedInSteps) ++stepEnds;
        _endedInSteps = false;
    }

private:
    bool _endedInSteps = false;
};

// A touch that a control took is the UI's: the world never sees it, however the frames fall,
// while a touch on a plain picture (no control) or beside the button still reaches it.
TEST(EventSystemInput, ATouchAControlTookNeverReachesTheWorld) {
    struct Case {
        const char* name;
        float frame;
    };
    for (const Case& c : {Case{"steady frames, some with no physics step", 1 / 60.0f}, Case{"slow frames", 0.25f}}) {
        SCOPED_TRACE(c.name);
        UiStage stage({540, 960}, true);
        engine::World& world = stage.world;
        engine::ScriptedInputSource* script = stage.script;
        auto& play = stage.Box("Play", nullptr, {}, {300, 150});
        stage.Box("Picture", nullptr, {0, 600}, {300, 150});
        auto& readers = world.CreateObject("World").Add<WorldTouches>();
        // The button lets the world read touches only from its click on, as Play does.
        readers.SetEnabled(false);
        int clicks = 0;
        play.Add<Button>().onClick.AddListener([&] {
            ++clicks;
            readers.SetEnabled(true);
        });
        world.Frame(c.frame);

        script->Tap(0.3, {270, 480});
        for (int i = 0; i < 40; ++i) world.Frame(c.frame);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(readers.stepEnds, 0);
        EXPECT_EQ(readers.frameBegins, 0);
        // The UI still saw the whole touch: a second press on the button clicks again.
        double now = world.GetTime().UnscaledTime();
        script->Tap(now + 0.3, {270, 480});
        script->Tap(now + 2.0, {270, 780});  // on the picture
        script->Tap(now + 4.0, {20, 20});    // on nothing
        while (world.GetTime().UnscaledTime() < now + 5.0) world.Frame(c.frame);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(readers.stepEnds, 2);
        EXPECT_EQ(readers.frameBegins, 2);
    }
}

}  // namespace
