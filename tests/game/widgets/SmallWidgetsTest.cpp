/*
 * Checks small interface widgets one by one: each fixture builds the objects, binds them as a
 * scene would, acts on them and compares visible state, reported values or log lines. Some tests
 * call the widget directly, while others send pointer input through a stage and run frames,
 * because the behaviour depends on time or on who receives the event. Links go to a recording
 * opener and sounds to a silent backend, so their effects can be read back as lists. Static or
 * shared data, such as the quitting flag and the icon table, is set by the fixture that needs it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/Picture.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Toggle.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/AppServices.h"
#include "game/framework/Manager.h"
#include "game/framework/Singleton.h"
#include "game/services/AudioManager.h"
#include "game/widgets/ButtonBase.h"
#include "game/widgets/Carousel.h"
#include "game/widgets/DynamicTextSize.h"
#include "game/widgets/IconImage.h"
#include "game/widgets/ImageResizer.h"
#include "game/widgets/LockedImage.h"
#include "game/widgets/OpenHyperlinks.h"
#include "game/widgets/ScrollbarIncrementer.h"
#include "game/widgets/SliderBar.h"
#include "game/widgets/ToggleObject.h"
#include "game/widgets/WebsiteButton.h"
#include "tests/engine/ui/UiStage.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using namespace Tromlet;

// --- SliderBar -------------------------------------------------------------------------------

// Five units on toggles, bound as a scene binds them: a toggle's change calls its unit.
struct SliderBarTest : ::testing::Test {
    // The bar refers to the world, so the world has to be declared first.
    engine::World world;
    SliderBar& bar = world.CreateObject("Bar").Add<SliderBar>();
    std::vector<engine::Toggle*> toggles;
    std::vector<int> synchronized;

    SliderBarTest() {
        for (int i = 0; i < 5; ++i) {
            SceneObject& object = world.CreateObject("Unit" + std::to_string(i), &bar.Owner());
            auto& toggle = object.Add<engine::Toggle>();
            auto& unit = object.Add<SliderBarUnit>();
            unit.Unit = &toggle;
            // This closes a loop: the bar changes toggles, a toggle's change calls its unit, and
            // the unit acts on the bar. The tests below therefore also show that filling several
            // toggles at once reports a single new index.
            toggle.onValueChanged.AddBoundListener([&unit](bool) { unit.Invoke(); });
            toggles.push_back(&toggle);
            bar.Units.push_back(&unit);
        }
        // Called after all five units are in the list, and before the listener is set, so
        // `synchronized` holds only what the tests cause.
        bar.Initialize();
        bar.OnSynchronize = [this](int index) { synchronized.push_back(index); };
    }
    std::string TogglesOn() const {
        std::string on;
        for (auto* t : toggles) on += t->IsOn() ? '1' : '0';
        return on;
    }
    // Calls the toggle's click handler directly, so no canvas, layout or event system is needed.
    void Click(int unit) {
        engine::PointerEvent event;
        toggles[unit]->OnPointerClick(event);
    }
};

TEST_F(SliderBarTest, SynchronizeFillsUpToTheIndexAndMovesStayOnTheBar) {
    bar.Synchronize(0);  // already the value: nothing, not even the first unit
    EXPECT_EQ(TogglesOn(), "00000");
    EXPECT_TRUE(synchronized.empty());

    bar.Synchronize(2);
    EXPECT_EQ(TogglesOn(), "11100");
    // GetValue counts filled units while CurrentValue is an index, so index 2 gives 3.
    EXPECT_EQ(bar.GetValue(), 3);
    struct Move {
        int by;
        int value;
    };
    // A move that would leave 0 to 4 is refused whole, not cut to the end: from 2, a move by 3
    // would reach 5 and the value stays 2. Likewise -2 from 1 leaves 1, while 3 from 1 lands on 4.
    for (Move m : std::vector<Move>{{3, 2}, {-1, 1}, {-2, 1}, {3, 4}, {1, 4}, {-4, 0}}) {
        bar.MoveSlider(m.by);
        EXPECT_EQ(bar.CurrentValue(), m.value) << m.by;
        EXPECT_EQ(bar.GetValue(), m.value + 1) << m.by;
    }
    // The refused moves are absent: a report is made only when the index changes.
    EXPECT_EQ(synchronized, (std::vector<int>{2, 1, 4, 0}));
}

TEST_F(SliderBarTest, ClickingAUnitMovesTheBarAndTheCurrentUnitKeepsItsToggleOn) {
    bar.Synchronize(2);
    // Drops the report of the call above, so the final list comes from the clicks alone.
    synchronized.clear();
    struct Case {
        int click;
        const char* on;
        int value;
    };
    // A click flips the toggle first. Clicking unit 2 while it is the current one would turn it
    // off, so the bar has to turn it on again; the same holds for unit 0 when going from 4 down to
    // 0, where its toggle was already on.
    for (Case c : std::vector<Case>{{2, "11100", 2}, {4, "11111", 4}, {4, "11111", 4}, {0, "10000", 0},
                                    {0, "10000", 0}, {3, "11110", 3}}) {
        Click(c.click);
        EXPECT_EQ(TogglesOn(), c.on) << "click " << c.click;
        EXPECT_EQ(bar.CurrentValue(), c.value) << "click " << c.click;
        EXPECT_EQ(bar.GetValue(), c.value + 1) << "click " << c.click;
    }
    // Six clicks give three reports, since the first click on 2 and the repeated ones on 4 and 0
    // change no index.
    EXPECT_EQ(synchronized, (std::vector<int>{4, 0, 3}));
}

// --- ScrollbarIncrementer --------------------------------------------------------------------

// A scroll bar with a hold button whose pointer relay drives the incrementer, as the scene wires it.
struct ScrollbarIncrementerTest : ::testing::Test {
    uitest::UiStage ui;
    engine::Scrollbar& scrollbar = ui.Box("Scrollbar", nullptr, {300, 0}, {40, 600}).Add<engine::Scrollbar>();
    SceneObject& holdButton = ui.Box("Up", nullptr, {0, 0}, {200, 100});
    engine::PointerRelay& relay = holdButton.Add<engine::PointerRelay>();
    engine::Button& other = ui.Box("Down", nullptr, {0, -300}, {200, 100}).Add<engine::Button>();
    ScrollbarIncrementer& up = holdButton.Add<ScrollbarIncrementer>();
    // The screen position of the hold button's middle: the button sits at offset 0, 0 of the
    // stage, while pointer input is given in screen coordinates.
    const Vec2 buttonCentre{270, 480};

    ScrollbarIncrementerTest() {
        holdButton.Add<engine::Button>();
        up.Scrollbar = &scrollbar;
        up.Trigger = &relay;
        // The button for the opposite direction. A step in one direction makes it usable again, as
        // there is then room to move back.
        up.ButtonAction = &other;
        // The relay is the only path by which the incrementer hears the pointer. Once the relay is
        // disabled, neither press nor release arrives.
        relay.onPointerDown.AddBoundListener([this](engine::PointerEvent&) { up.OnPointerDown(true); });
        relay.onPointerUp.AddBoundListener([this](engine::PointerEvent&) { up.OnPointerUp(); });
    }
    // Frames of 0.05 s, so two of them make up the 0.1 s between steps in the hold tests.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) ui.world.Frame(0.05f);
    }
};

TEST_F(ScrollbarIncrementerTest, StepsClampAtTheEndsAndTheTriggerIsOffThere) {
    struct Case {
        float from;
        bool increment;
        float to;
        bool triggerOn;
    };
    // One step is 0.1: 0.95 up would be 1.05 and becomes 1, and 0.05 down becomes 0. Reaching an
    // end turns the trigger off, and a step away from it, such as 1 down to 0.9, leaves it on.
    for (Case c : std::vector<Case>{{0.95f, true, 1, false}, {0.5f, true, 0.6f, true}, {1, true, 1, false},
                                    {0.05f, false, 0, false}, {0.5f, false, 0.4f, true}, {1, false, 0.9f, true}}) {
        scrollbar.SetValue(c.from);
        // Starts the relay in the opposite state, and the other button off, so the checks pass
        // only if the step really writes both.
        relay.SetEnabled(!c.triggerOn);
        other.SetInteractable(false);
        c.increment ? up.Increment() : up.Decrement();
        EXPECT_NEAR(scrollbar.Value(), c.to, 1e-6f) << c.from << (c.increment ? " up" : " down");
        EXPECT_EQ(relay.Enabled(), c.triggerOn) << c.from << (c.increment ? " up" : " down");
        EXPECT_TRUE(other.Interactable());
    }
}

TEST_F(ScrollbarIncrementerTest, HoldingStepsEachHoldFrequencyAfterTheFirstOne) {
    scrollbar.SetValue(0.2f);
    ui.Press(buttonCentre);
    Frames(1);
    EXPECT_FLOAT_EQ(scrollbar.Value(), 0.2f);  // a short press makes no step
    // The second frame completes the first 0.1 s of holding and brings the first step; two more
    // frames bring the next.
    Frames(1);
    EXPECT_NEAR(scrollbar.Value(), 0.3f, 1e-5f);
    Frames(2);
    EXPECT_NEAR(scrollbar.Value(), 0.4f, 1e-5f);
    ui.Release(buttonCentre);
    // Time for five more steps, none of which may happen after the release.
    Frames(10);
    EXPECT_NEAR(scrollbar.Value(), 0.4f, 1e-5f);
    EXPECT_FALSE(up.IsHolding());
}

TEST_F(ScrollbarIncrementerTest, HoldingStopsAtTheEndThoughTheReleaseIsNotHeard) {
    scrollbar.SetValue(0.75f);
    ui.Press(buttonCentre);
    // Ten frames are time for five steps, but three are enough: 0.85, 0.95, then 1. The last one
    // turns the relay off while the pointer is still down.
    Frames(10);
    EXPECT_FLOAT_EQ(scrollbar.Value(), 1);
    EXPECT_FALSE(relay.Enabled());
    // The hold has to end by itself at the limit, because the release can no longer call
    // OnPointerUp.
    EXPECT_FALSE(up.IsHolding());
    ui.Release(buttonCentre);  // the relay is off: the incrementer hears nothing
    scrollbar.SetValue(0.5f);  // scrolled back some other way
    // If the hold were still running, the bar would climb again from 0.5 during these frames.
    Frames(10);
    EXPECT_FLOAT_EQ(scrollbar.Value(), 0.5f);
}

// --- Carousel, toggles, locked images ---------------------------------------------------------

struct ObjectsTest : ::testing::Test {
    engine::World world;
    SceneObject& Object(const std::string& name, SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent);
    }
};

TEST_F(ObjectsTest, CarouselShowsExactlyOneTargetAndTheFirstFromTheFirstFrame) {
    auto& carousel = Object("Carousel").Add<Carousel>();
    std::vector<SceneObject*> targets;
    for (int i = 0; i < 3; ++i) {
        targets.push_back(&Object("Page" + std::to_string(i)));
        carousel.Targets.push_back(targets.back());
    }
    auto shown = [&] {
        std::string s;
        for (auto* t : targets) s += t->ActiveSelf() ? '1' : '0';
        return s;
    };
    // Before the first frame the carousel has touched nothing, so all pages are still active as
    // created.
    EXPECT_EQ(shown(), "111");
    world.Frame(0.1f);
    EXPECT_EQ(shown(), "100");
    struct Case {
        int index;
        const char* shown;
    };
    // Index 3 lies past the last of the three pages: it hides them all, and Index still returns 3.
    for (Case c : std::vector<Case>{{2, "001"}, {1, "010"}, {3, "000"}, {0, "100"}}) {
        carousel.SetCarousel(c.index);
        EXPECT_EQ(shown(), c.shown) << c.index;
        EXPECT_EQ(carousel.Index(), c.index);
    }
}

TEST_F(ObjectsTest, ToggleListFillsFromTheLeftAndHidesItsToggles) {
    auto& list = Object("List").Add<ToggleList>();
    std::vector<SceneObject*> on, off;
    for (int i = 0; i < 3; ++i) {
        SceneObject& mark = Object("Mark" + std::to_string(i), &list.Owner());
        auto& toggle = mark.Add<ToggleObject>();
        on.push_back(&Object("On", &mark));
        off.push_back(&Object("Off", &mark));
        toggle.ActiveObject = on.back();
        toggle.DisabledObject = off.back();
        list.Toggles.push_back(&toggle);
    }
    auto state = [&] {
        std::string s;
        // Writes 1 or 0 when exactly one of the two objects is active, and a question mark when
        // both or neither are, so a half-switched toggle fails the comparison.
        for (size_t i = 0; i < on.size(); ++i) s += on[i]->ActiveSelf() == !off[i]->ActiveSelf() ? (on[i]->ActiveSelf() ? '1' : '0') : '?';
        return s;
    };
    struct Case {
        int count;
        const char* state;
    };
    // The count is how many toggles are on from the left. A count of 5 with three toggles turns
    // all of them on, and going back to 1 turns the others off again.
    for (Case c : std::vector<Case>{{0, "000"}, {2, "110"}, {3, "111"}, {5, "111"}, {1, "100"}}) {
        list.SetActiveToggle(c.count);
        EXPECT_EQ(state(), c.state) << c.count;
    }
    // Acts on the objects that carry the toggles, the parents of the On and Off objects, and not
    // on the on or off state.
    list.SetActiveObject(false);
    for (auto& toggle : list.Toggles) EXPECT_FALSE(toggle->Owner().ActiveSelf());
    list.SetActiveObject(true);
    for (auto& toggle : list.Toggles) EXPECT_TRUE(toggle->Owner().ActiveSelf());
}

TEST_F(ObjectsTest, LockedImageSwapsForItsLockAndALockedButtonCannotBePressed) {
    SceneObject& card = Object("Card");
    auto& image = Object("Image", &card).Add<engine::UiImage>();
    SceneObject& lock = Object("Lock", &card);
    auto& button = card.Add<engine::Button>();
    auto& locked = card.Add<LockedButton>();
    locked.Image = &image;
    locked.Locked = &lock;
    locked.Button = &button;
    LockedImage& asImage = locked;  // callers hold the base
    // Locked comes round twice, so the change is checked in both directions. The call goes through
    // the base type, and the button must follow all the same.
    for (bool isLocked : {true, false, true}) {
        asImage.SetLocked(isLocked);
        EXPECT_EQ(image.Owner().ActiveSelf(), !isLocked);
        EXPECT_EQ(lock.ActiveSelf(), isLocked);
        EXPECT_EQ(button.Interactable(), !isLocked);
    }
    engine::Sprite sprite(std::make_shared<engine::Picture>(8, 8));
    // The image is locked and hidden at this point, yet it takes the new sprite, so the right
    // picture is there once it is unlocked.
    asImage.SetImage(sprite);
    EXPECT_EQ(image.sprite, sprite);
}

// --- IconImage and ImageResizer --------------------------------------------------------------

struct IconTest : ::testing::Test {
    engine::World world;
    SceneObject& iconObject = world.CreateObject("Icon");
    engine::LayoutRect& rect = iconObject.Add<engine::LayoutRect>();
    engine::UiImage& image = iconObject.Add<engine::UiImage>();
    ImageResizer& resizer = iconObject.Add<ImageResizer>();
    IconImage& icon = iconObject.Add<IconImage>();

    IconTest() {
        // The flag is static and keeps the value an earlier test left, so it is reset before any
        // singleton is asked for.
        Singleton<>::Quitting = false;
        icon.Icon = &image;
        icon.Resizer = &resizer;
        rect.SetSizeDelta({10, 10});
    }
    ~IconTest() override { world.Shutdown(); }
    // Replaces the table entry for the one icon used here. Storing null leaves the key present but
    // without an asset, which is the missing case tested below.
    void Store(std::shared_ptr<PictureAsset> asset) {
        DataStatic::GetInstance()->IconSpriteData[Enum::Icon::TromletCoin] = std::move(asset);
    }
};

TEST_F(IconTest, SetsTheIconAtItsNativeSizeTimesTheMultiplierWithoutDrifting) {
    Store(std::make_shared<PictureAsset>(std::make_shared<engine::Picture>(40, 20)));
    icon.SetIcon(Enum::Icon::TromletCoin, 1.5f);
    EXPECT_EQ(image.sprite.GetPicture()->Width(), 40);
    // The native 40 by 20 times 1.5.
    EXPECT_EQ(rect.Size(), (Vec2{60, 30}));
    icon.SetIcon(Enum::Icon::TromletCoin);
    // Leaving out the multiplier keeps 60 by 30 however often it is called. Scaling the current
    // rectangle instead would give 90 by 45 and then 135 by 67.5.
    icon.SetIcon(Enum::Icon::TromletCoin);
    EXPECT_EQ(rect.Size(), (Vec2{60, 30}));
    icon.SetIcon(Enum::Icon::TromletCoin, 0.5f);
    // Half of the native size, and not half of the current 60 by 30.
    EXPECT_EQ(rect.Size(), (Vec2{20, 10}));
}

TEST_F(IconTest, AMissingIconOrSpriteLeavesTheImageAsItWas) {
    Store(nullptr);
    engine::LogCapture log;
    icon.SetIcon(Enum::Icon::TromletCoin, 3);
    EXPECT_EQ(log.CountContaining("No icon TromletCoin"), 1);
    // The size set by the fixture must survive, though a multiplier of 3 was passed with the
    // missing icon.
    EXPECT_EQ(rect.Size(), (Vec2{10, 10}));
    resizer.Resize(3);  // no sprite: no native size to multiply
    EXPECT_EQ(rect.Size(), (Vec2{10, 10}));
}

// --- DynamicTextSize -------------------------------------------------------------------------

struct DynamicTextSizeTest : ::testing::Test {
    uitest::UiStage ui;
    // The page is 600 wide, and that width decides where the label wraps; the height is what the
    // sizer changes.
    SceneObject& page = ui.Box("Page", nullptr, {0, 0}, {600, 100}, false);
    engine::Label& label = page.Add<engine::Label>();
    DynamicTextSize& sizer = page.Add<DynamicTextSize>();

    DynamicTextSizeTest() {
        label.SetFontSize(30);
        sizer.Text = &label;
        sizer.Rect = page.Get<engine::LayoutRect>();
    }
    // Joins numbered lines with breaks between them and none at the end, so Lines(3) is exactly
    // three lines high.
    static std::string Lines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + std::string("Line ") + std::to_string(i);
        return text;
    }
};

TEST_F(DynamicTextSizeTest, TheRectangleFollowsTheTextHoweverItIsSet) {
    sizer.SetText(Lines(3));
    // Read without running a frame: text set through the sizer resizes the rectangle at once,
    // while text set on the label itself takes effect in the next frame.
    float three = sizer.Rect->Height();
    EXPECT_FLOAT_EQ(three, label.PreferredHeight());
    EXPECT_GT(three, 60);
    // Set on the label itself after the page is up (a policy text that arrives later).
    label.SetText(Lines(12));
    ui.world.Frame(0.02f);
    EXPECT_FLOAT_EQ(sizer.Rect->Height(), label.PreferredHeight());
    // Twelve lines against three should be about four times as high; 3.5 leaves room for spacing
    // that does not grow evenly.
    EXPECT_GT(sizer.Rect->Height(), 3.5f * three);
    // A narrower page wraps a long line into more lines.
    sizer.SetText(std::string(40, 'w') + " " + std::string(40, 'w'));
    float wide = sizer.Rect->Height();
    // Only the width changes here and the text stays the same, so the sizer must notice more than
    // new text.
    sizer.Rect->SetWidth(300);
    ui.world.Frame(0.02f);
    EXPECT_GT(sizer.Rect->Height(), wide);
    EXPECT_FLOAT_EQ(sizer.Rect->Height(), label.PreferredHeight());
}

TEST_F(DynamicTextSizeTest, EnablingSynchronises) {
    sizer.SetEnabled(false);
    label.SetText(Lines(6));
    sizer.Rect->SetHeight(10);
    ui.world.Frame(0.02f);
    // While disabled it leaves the height of 10 alone, even though the text is new and a frame has
    // run.
    EXPECT_EQ(sizer.Rect->Height(), 10);
    sizer.SetEnabled(true);
    // No frame runs in between, so enabling itself has to bring the height up to date.
    EXPECT_FLOAT_EQ(sizer.Rect->Height(), label.PreferredHeight());
}

// --- Links -----------------------------------------------------------------------------------

// An application whose links land in a list instead of a browser.
struct LinkTest : ::testing::Test {
    uitest::UiStage ui;
    std::vector<std::string> opened;
    engine::LogCapture log;

    // Called by the derived fixture with its settings. The opener stands in for the browser: it
    // records the address and answers true, meaning that the link was opened.
    void AddServices(const std::string& settingsJson) {
        auto& services = ui.world.AddSystem<AppServices>(engine::Settings::Parse(settingsJson, "test settings"));
        services.GetApplication().SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
};

// One link, the form of it that may appear in the log, and whether it is passed on. PrintTo lets a
// failing case be reported by its link instead of as raw bytes.
struct LinkCase {
    const char* link;
    const char* logged;
    bool opens;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.link; }
};

class OpenHyperlinksTest : public LinkTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    SceneObject& textObject = ui.Box("Text", nullptr, {0, 0}, {900, 200}, false);
    engine::RichLabel& label = textObject.Add<engine::RichLabel>();
    OpenHyperlinks& links = textObject.Add<OpenHyperlinks>();

    void SetUp() override {
        AddServices("{}");
        label.SetFontSize(40);
        label.SetText(std::string("Read <link=\"") + GetParam().link + "\">our policy</link> here");
        links.Text = &label;
        // Discards what the setup logged, as the test first requires an empty log after a click
        // beside the link.
        log.Clear();
    }
};

TEST_P(OpenHyperlinksTest, AClickOnALinkOpensItThroughTheApplication) {
    const LinkCase& c = GetParam();
    // Link areas in screen coordinates, taken from the laid-out text, so the click positions do
    // not depend on the font's measurements.
    auto boxes = label.LinkBoxes();
    ASSERT_FALSE(boxes.empty());
    // Left of the link, on the text "Read": no link, nothing opened or logged.
    Vec2 beside{boxes.front().screen.x - 10, boxes.front().screen.Center().y};
    ASSERT_TRUE(label.LinkAt(beside).empty());
    ui.Click(beside);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Lines().empty());

    ui.Click(boxes.front().screen.Center());
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    // The attempt is logged once, for refused links too.
    EXPECT_EQ(log.CountContaining(std::string("Open URL ") + c.logged), 1);
    // Where the logged form is shortened, the complete link must not show up in any line. For the
    // address with a query, that keeps the text after the question mark out of the log.
    if (std::string(c.logged) != c.link) {
        EXPECT_FALSE(log.Contains(c.link));
    }
    // A refused link adds one warning, and an opened one adds none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.opens ? 0 : 1);
}

// Web, mail and market links are opened; the javascript and file links are refused. The log hides
// what follows the question mark, and for mail everything after the scheme.
INSTANTIATE_TEST_SUITE_P(
    Links, OpenHyperlinksTest,
    ::testing::Values(LinkCase{"https://example.com/privacy", "https://example.com/privacy", true},
                      LinkCase{"mailto:player.help@example.com", "mailto:(hidden)", true},
                      LinkCase{"https://example.com/p?token=abc123", "https://example.com/p?(hidden)", true},
                      LinkCase{"market://details?id=com.tromlet.kickvane", "market://details?(hidden)", true},
                      LinkCase{"javascript:alert(1)", "javascript:alert(1)", false},
                      LinkCase{"file:///etc/passwd", "file:///etc/passwd", false}));

TEST(WebsiteButton, OpensTheSetAddressOrWarnsWithoutOne) {
    struct Case {
        const char* settings;
        std::vector<std::string> opened;
        const char* warning;
    };
    // An empty address and a missing setting give the same warning, while an address with the ftp
    // scheme is set but refused, with a warning of its own. In these three cases the opener is
    // never called.
    for (const Case& c : std::vector<Case>{
             {R"({"application": {"website": "https://www.example.com"}})", {"https://www.example.com"}, nullptr},
             {R"({"application": {"website": ""}})", {}, "No website address is set (application.website)"},
             {"{}", {}, "No website address is set"},
             {R"({"application": {"website": "ftp://example.com"}})", {}, "Refused to open a link of scheme ftp"}}) {
        engine::World world;
        std::vector<std::string> opened;
        auto& services = world.AddSystem<AppServices>(engine::Settings::Parse(c.settings, "test settings"));
        services.GetApplication().SetUrlOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::LogCapture log;
        world.CreateObject("Website").Add<WebsiteButton>().OpenWebsite();
        EXPECT_EQ(opened, c.opened) << c.settings;
        // Exactly one warning, so an unset address is not reported a second time as a refused
        // link.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warning ? 1 : 0) << c.settings;
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning)) << c.settings;
        }
    }
}

// There is no AppServices system here, so the button must cope with finding none: it warns once
// and returns.
TEST(WebsiteButtonAlone, AWorldWithoutServicesOnlyWarns) {
    engine::World world;
    engine::LogCapture log;
    world.CreateObject("Website").Add<WebsiteButton>().OpenWebsite();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// --- ButtonBase ------------------------------------------------------------------------------

// The hub's sounds over the silent backend, with the two button sounds on the one-shot player.
class ButtonSoundsTest : public HubTestWorld {
protected:
    void SetUp() override {
        // The base has to run first, because it prepares the world used by the next statement.
        HubTestWorld::SetUp();
        // The audio system owns the backend; `silent` only borrows it and is valid as long as that
        // system lives.
        silent = world->AddSystem<engine::AudioSystem>(*world, std::make_unique<engine::SilentBackend>())
                     .BackendAs<engine::SilentBackend>();
        AddAsset("GameInitData", "GameInitData", "data/GameInitData.json",
                 R"({"AudioTypeData": [{"AudioSource": 0, "Sounds": [1, 2]}]})");
        for (const char* name : {"ClickButton", "CloseButton"})
            AddAsset(name, "sound", std::string("sounds/") + name + ".wav", SilentWav(1));
        Manager* hub = Manager::GetInstance();
        auto init = hub->Addressable->LoadAssetAsync<GameInitData>("GameInitData");
        // The load finishes over several steps, so the result is read only after it has been run
        // to completion.
        RunUntilDone(init);
        // Set before the audio manager loads, so the table of sounds is in place by then.
        DataStatic::GetInstance()->InitData = init.Result();
        auto load = hub->Audio->LoadAssetAsync(*hub->Addressable);
        RunUntilDone(load);
        // Drops whatever the loading asked of the backend, leaving only the calls made by the
        // test.
        silent->ClearCalls();
    }
    // Keeps the one-shot plays in the order they were made and skips other kinds of call, so the
    // list compares directly with the buttons pressed.
    std::vector<std::string> Played() const {
        std::vector<std::string> clips;
        for (const auto& call : silent->Calls())
            if (call.kind == engine::AudioCallKind::PlayOnce) clips.push_back(call.clip);
        return clips;
    }
    engine::SilentBackend* silent = nullptr;
};

TEST_F(ButtonSoundsTest, BoundButtonsPlayTheClickAndTheCloseSoundOnce) {
    SceneObject& panel = world->CreateObject("Panel");
    auto& sounds = panel.Add<ButtonBase>();
    auto& ok = world->CreateObject("Ok", &panel).Add<engine::Button>();
    auto& close = world->CreateObject("Close", &panel).Add<engine::Button>();
    ok.onClick.AddBoundListener([&] { sounds.PlayButtonClick(); });
    close.onClick.AddBoundListener([&] { sounds.PlayButtonClose(); });
    ok.Press();
    close.Press();
    ok.Press();
    // Three presses give three entries: each press plays its sound once, and pressing Ok again
    // plays the click again.
    EXPECT_EQ(Played(), (std::vector<std::string>{"ClickButton", "CloseButton", "ClickButton"}));
}

}  // namespace
