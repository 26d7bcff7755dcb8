#include <gtest/gtest.h>

#include <vector>

#include "UiStage.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using engine::SceneObject;
using engine::Slider;
using engine::Toggle;
using engine::Vec2;
using uitest::RectOf;
using uitest::UiStage;

// A volume bar: a 600 x 60 track at the canvas centre (screen x 120..420) with fill and handle.
struct SliderStage : UiStage {
    SliderStage() {
        auto& object = Box("Volume", nullptr, {}, {600, 60});
        slider = &object.Add<Slider>();
        auto& fill = Box("Fill", &object, {}, {}, true);
        RectOf(fill).Stretch();
        auto& area = Box("Handle Area", &object, {}, {}, false);
        RectOf(area).Stretch();
        auto& handle = Box("Handle", &area, {}, {40, 80});
        slider->fillRect = fill.Get<engine::LayoutRect>();
        slider->handleRect = handle.Get<engine::LayoutRect>();
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
    Slider* slider;
    std::vector<float> heard;
};

TEST(Sliders, ValuesAreClampedRoundedAndOnlyChangesAreHeard) {
    SliderStage s;
    Slider& slider = *s.slider;
    slider.SetValue(0.25f);
    slider.SetValue(0.25f);
    slider.SetValue(7);
    slider.SetValue(-1);
    EXPECT_EQ(s.heard, (std::vector<float>{0.25f, 1, 0}));
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(slider.Value(), 0.5f);
    EXPECT_EQ(s.heard.size(), 3u);

    s.heard.clear();
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);  // 0.5 rounds half away from zero
    EXPECT_EQ(slider.Value(), 1);
    slider.SetValue(3.6f);
    EXPECT_EQ(slider.Value(), 4);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.4f);
    slider.SetMaxValue(2);  // shrinking the range pulls the value in and says so
    EXPECT_EQ(slider.Value(), 2);
    EXPECT_EQ(s.heard.back(), 2);

    // The fill reaches the value, the handle sits on it.
    slider.SetMaxValue(4);
    slider.SetValue(1);
    EXPECT_EQ(slider.fillRect->AnchorMax(), (Vec2{0.25f, 1}));
    EXPECT_EQ(slider.handleRect->AnchorMin(), (Vec2{0.25f, 0}));
}

TEST(Sliders, PressingAndDraggingAlongTheTrackSetTheValue) {
    SliderStage s;
    Slider& slider = *s.slider;
    s.Press({195, 480});  // a quarter along the track
    EXPECT_NEAR(slider.Value(), 0.25f, 0.01f);
    for (float x : {270.0f, 345.0f, 500.0f}) {
        s.events.InjectPointerMove({x, 480});
        s.events.ProcessPending();
    }
    s.Release({500, 480});
    EXPECT_EQ(slider.Value(), 1);  // dragged past the end: clamped
    ASSERT_GE(s.heard.size(), 3u);
    EXPECT_NEAR(s.heard[1], 0.5f, 0.01f);

    // Grabbing the handle off-centre does not make it jump under the finger.
    slider.SetValue(0.5f);
    s.Press({278, 480});
    EXPECT_NEAR(slider.Value(), 0.5f, 0.001f);
    s.Release({278, 480});

    // A reversed slider runs from the right.
    slider.direction = engine::SlideDirection::RightToLeft;
    s.Click({195, 480});
    EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);

    slider.SetInteractable(false);
    s.Click({345, 480});
    EXPECT_NEAR(slider.Value(), 0.75f, 0.01f);
}

TEST(Toggles, ClicksFlipAndGroupsKeepOneOn) {
    UiStage s;
    std::vector<Toggle*> toggles;
    std::vector<std::vector<bool>> heard(3);
    auto& group = s.world.CreateObject("Group", &s.canvasObject).Add<engine::ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        auto& object = s.Box("Toggle" + std::to_string(i), nullptr, {-300.0f + 300 * i, 0}, {200, 200});
        auto& check = s.Box("Check", &object, {}, {100, 100});
        auto& t = object.Add<Toggle>();
        t.graphic = check.Get<engine::UiImage>();
        t.onValueChanged.AddListener([&heard, i](bool on) { heard[i].push_back(on); });
        toggles.push_back(&t);
    }
    const Vec2 at[] = {{120, 480}, {270, 480}, {420, 480}};

    s.Click(at[0]);
    s.Click(at[0]);
    EXPECT_EQ(heard[0], (std::vector<bool>{true, false}));
    s.world.Frame(0.016f);
    EXPECT_EQ(toggles[0]->graphic->StateTint().a, 0.0f);  // the check mark hides while off

    for (Toggle* t : toggles) t->SetGroup(&group);
    s.Click(at[1]);
    s.Click(at[2]);
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(heard[1], (std::vector<bool>{true, false}));
    s.Click(at[2]);  // the one that is on cannot be clicked off
    EXPECT_TRUE(toggles[2]->IsOn());
    group.allowSwitchOff = true;
    s.Click(at[2]);
    EXPECT_FALSE(group.AnyTogglesOn());

    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard[0].size(), 2u);
    EXPECT_EQ(toggles[0]->graphic->StateTint().a, 1.0f);
}

TEST(Scrollbars, StepsSizeAndHandleFollowTheValue) {
    UiStage s;
    auto& bar = s.Box("Bar", nullptr, {}, {40, 800}).Add<engine::Scrollbar>();
    auto& handle = s.Box("Handle", &bar.Owner(), {}, {});
    bar.handleRect = handle.Get<engine::LayoutRect>();
    bar.direction = engine::SlideDirection::BottomToTop;
    bar.SetSize(0.25f);
    std::vector<float> heard;
    bar.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    bar.SetValue(1.4f);
    EXPECT_EQ(bar.Value(), 1);
    EXPECT_EQ(bar.handleRect->AnchorMin(), (Vec2{0, 0.75f}));
    EXPECT_EQ(bar.handleRect->AnchorMax(), (Vec2{1, 1}));
    bar.SetNumberOfSteps(5);
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.Value(), 0.25f);
    EXPECT_EQ(heard, (std::vector<float>{1, 0.25f}));

    // Dragging the track: the handle's centre follows the pointer. Track: screen y 280..680.
    bar.SetNumberOfSteps(0);
    s.Click({270, 280 + 50});  // the handle's half-length is 50 px: the very bottom
    EXPECT_NEAR(bar.Value(), 0, 0.01f);
    s.Click({270, 480});
    EXPECT_NEAR(bar.Value(), 0.5f, 0.01f);
}

// A 600 x 600 viewport at the centre (screen 120..420 by 330..630) over 600 x 1800 of content.
struct ScrollStage : UiStage {
    ScrollStage() {
        auto& view = Box("View", nullptr, {}, {600, 600});
        auto& c = Box("Content", &view, {}, {});
        content = c.Get<engine::LayoutRect>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1800});
        scroll = &view.Add<engine::ScrollView>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = engine::ScrollMovement::Clamped;
        scroll->inertia = false;
    }
    engine::LayoutRect* content;
    engine::ScrollView* scroll;
};

TEST(ScrollViews, NormalizedPositionsAndScrollToTop) {
    ScrollStage s;
    EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), 1, 1e-4f);  // content starts at the top
    s.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 1200, 0.01f);  // the bottom shows
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 600, 0.01f);
    s.scroll->ScrollToTop();
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0, 0.01f);
    EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), 1, 1e-4f);

    // A vertical scroll bar tracks the view, and moving it scrolls.
    auto& bar = s.Box("Bar", nullptr, {400, 0}, {40, 600}).Add<engine::Scrollbar>();
    bar.direction = engine::SlideDirection::BottomToTop;
    s.scroll->SetVerticalScrollbar(&bar);
    EXPECT_NEAR(bar.Size(), 1.0f / 3, 1e-4f);
    EXPECT_NEAR(bar.Value(), 1, 1e-4f);
    bar.SetValue(0);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 1200, 0.01f);
}

// Keys scroll a view a share of its height at a time and stop at the edges: 600 of 1800 units,
// so two steps of 0.5 views from the top show units 600..1200.
TEST(ScrollViews, KeyStepsMoveByViewportsAndStopAtTheEdges) {
    ScrollStage s;
    struct Step {
        float share;
        bool moves;
        float y;  // the content's position after the step
    };
    const Step steps[] = {{0.5f, false, 0},   {-0.5f, true, 300}, {-0.5f, true, 600},  {-5, true, 1200},
                          {-0.5f, false, 1200}, {0.25f, true, 1050}, {5, true, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.share);
        EXPECT_EQ(s.scroll->ScrollByViewports(step.share), step.moves);
        EXPECT_NEAR(s.content->AnchoredPosition().y, step.y, 0.01f);
    }
    // Content that fits, or a view that only scrolls sideways, takes no step.
    s.content->SetSizeDelta({0, 500});
    EXPECT_FALSE(s.scroll->ScrollByViewports(-0.5f));
    s.content->SetSizeDelta({0, 1800});
    s.scroll->vertical = false;
    EXPECT_FALSE(s.scroll->ScrollByViewports(-0.5f));
}

TEST(ScrollViews, DraggingScrollsClampedAndElasticContentSpringsBack) {
    ScrollStage s;
    s.world.Frame(0.016f);  // first frame: the viewport gets its mask
    EXPECT_NE(s.scroll->Owner().Get<engine::RectMask>(), nullptr);
    std::vector<Vec2> heard;
    s.scroll->onValueChanged.AddListener([&](Vec2 p) { heard.push_back(p); });

    // Dragging up 100 screen pixels moves the content up 200 canvas units.
    s.Drag({270, 400}, {270, 500});
    s.world.Frame(0.016f);
    // The drag starts once the pointer has gone 12.5 px (the first step past the threshold).
    EXPECT_NEAR(s.content->AnchoredPosition().y, (100 - 12.5f) * 2, 0.5f);
    ASSERT_FALSE(heard.empty());
    EXPECT_LT(heard.back().y, 1.0f);

    // Clamped: dragging down past the top stops there.
    s.Drag({270, 500}, {270, 300});
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0, 0.01f);

    // Elastic: it can be pulled past, a little, and comes back after the release.
    s.scroll->movementType = engine::ScrollMovement::Elastic;
    s.Drag({270, 500}, {270, 300});
    float pulled = s.content->AnchoredPosition().y;
    EXPECT_LT(pulled, -1.0f);
    EXPECT_GT(pulled, -380.0f);
    for (int i = 0; i < 120; ++i) s.world.Frame(1 / 60.0f);
    EXPECT_NEAR(s.content->AnchoredPosition().y, 0, 0.5f);
}

TEST(Dropdowns, ClickOpensTheListAndAnItemPicksItsOption) {
    UiStage s;
    auto& object = s.Box("Language", nullptr, {0, 400}, {400, 80});
    auto& caption = s.Box("Caption", &object, {}, {380, 80}, false).Add<engine::Label>();
    caption.raycastTarget = false;
    auto& dropdown = object.Add<engine::Dropdown>();
    dropdown.captionText = &caption;
    dropdown.AddOptions({"English", "Indonesian", "Japanese"});
    std::vector<int> heard;
    dropdown.onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    EXPECT_EQ(caption.Text(), "English");

    const Vec2 onControl{270, 680};
    s.Click(onControl);
    ASSERT_TRUE(dropdown.IsExpanded());
    SceneObject* list = dropdown.List();
    ASSERT_EQ(list->Find("Content")->ChildCount(), 3u);
    // The list opens just under the control, as wide as it.
    auto listRect = RectOf(*list).ScreenRect();
    auto ownRect = RectOf(object).ScreenRect();
    EXPECT_NEAR(listRect.YMax(), ownRect.y, 0.01f);
    EXPECT_NEAR(listRect.width, ownRect.width, 0.01f);

    auto itemCentre = RectOf(*list->Find("Content/Item 2")).ScreenRect().Center();
    s.Click(itemCentre);
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(dropdown.SelectedText(), "Japanese");
    EXPECT_EQ(caption.Text(), "Japanese");
    EXPECT_EQ(heard, (std::vector<int>{2}));

    // A click beside an open list closes it and picks nothing.
    s.Click(onControl);
    ASSERT_TRUE(dropdown.IsExpanded());
    s.Click({20, 20});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(heard.size(), 1u);
    dropdown.SetValue(9);
    EXPECT_EQ(dropdown.Value(), 2);
}

}  // namespace
