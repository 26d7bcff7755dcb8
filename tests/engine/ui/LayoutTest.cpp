/*
 * Places rectangles on a fresh UiStage and checks where they land, from the canvas scale through
 * anchors, pivots and parent scales to screen pixels. Layout values go in as canvas units and
 * mostly come back as screen rectangles with the origin at the bottom left; on the default stage
 * two units make one pixel, so expected numbers are often half the ones set. The re-parenting
 * tests record the screen rectangle first and then require it to hold while the layout values
 * change underneath. The last tests cover the helpers that find a rectangle's centre and describe
 * UI components as JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "UiStage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDescribe.h"
#include "engine/ui/UiGroup.h"

namespace {

using engine::CanvasScaleMode;
using engine::LayoutRect;
using engine::RectF;
using engine::Vec2;
using uitest::RectOf;
using uitest::UiStage;

// The four checks are non-fatal, so one failure still reports the other sides. The tolerance
// absorbs float rounding in the chain of scales and is in whatever unit the caller's rectangle
// uses.
void ExpectRect(const RectF& actual, const RectF& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The factor is screen pixels per canvas unit, so canvasSize is the screen divided by it. A match
// of 0 follows the width and 1 the height.
struct ScaleCase {
    const char* name;
    Vec2 screen;
    CanvasScaleMode mode;
    float match;
    float factor;
    Vec2 canvasSize;
};

TEST(CanvasScaling, FactorAndCanvasSizeFollowTheScreen) {
    // In the blended case the ratios are 1080/1080 = 1 and 2400/1920 = 1.25. Halfway between them
    // is the geometric mean, sqrt(1.25) or about 1.118, not 1.125, which leaves a canvas of about
    // 966 x 2147 units.
    const ScaleCase cases[] = {
        {"half reference", {540, 960}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 0.5f, {1080, 1920}},
        {"reference", {1080, 1920}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1, {1080, 1920}},
        {"tall, by height", {1080, 2400}, CanvasScaleMode::ScaleWithScreenSize, 1, 1.25f, {864, 1920}},
        {"tall, by width", {1080, 2400}, CanvasScaleMode::ScaleWithScreenSize, 0, 1, {1080, 2400}},
        {"tall, blended", {1080, 2400}, CanvasScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(1.25f),
         {1080 / std::sqrt(1.25f), 2400 / std::sqrt(1.25f)}},
        {"pixels", {540, 960}, CanvasScaleMode::ConstantPixelSize, 0.5f, 1, {540, 960}},
        // Fitting the reference whole: the smaller ratio, the canvas longer along the other axis.
        {"fit, portrait", {540, 960}, CanvasScaleMode::FitReference, 0.5f, 0.5f, {1080, 1920}},
        {"fit, tall", {1080, 2400}, CanvasScaleMode::FitReference, 0.5f, 1, {1080, 2400}},
        {"fit, landscape", {1920, 1080}, CanvasScaleMode::FitReference, 0.5f, 0.5625f, {3413.3f, 1920}},
        {"fit, 4:3", {960, 720}, CanvasScaleMode::FitReference, 0.5f, 0.375f, {2560, 1920}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiStage stage(c.screen);
        // These are plain fields written after the stage has set up its canvas, so ScaleFactor()
        // and the rectangle must pick up the new settings without being told of the change.
        stage.canvas.scaleMode = c.mode;
        stage.canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(stage.canvas.ScaleFactor(), c.factor, 1e-4f);
        auto& rect = RectOf(stage.canvasObject);
        // The looser tolerance is needed for the landscape fit: 1920 / 0.5625 is 3413.33, while
        // the table holds 3413.3.
        ExpectVec(rect.Size(), c.canvasSize, 0.05f);
        // The canvas always covers the screen exactly.
        ExpectRect(rect.ScreenRect(), {0, 0, c.screen.x, c.screen.y}, 0.05f);
    }
}

// The inputs are in canvas units and anchor or pivot fractions, the expected rectangle in pixels.
// For the bottom bar, the anchors span 1080 units and the size delta of -100 leaves 980, centred
// at 540, so the left edge is at 50; with y at 100 and height 150, halving gives {25, 50, 490,
// 75}.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    RectF screen;
};

TEST(LayoutMath, AnchorsPivotsAndSizesGiveTheScreenRectangle) {
    // Canvas 1080 x 1920 on a 540 x 960 screen: screen = (canvas local + (540, 960)) / 2.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {10, 20, 520, 920}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {300, 200}, {385, 850, 150, 100}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-100, 150}, {25, 50, 490, 75}},
        {"off-centre anchor, corner pivot", {0.25f, 0.75f}, {0.25f, 0.75f}, {0, 0}, {10, 10}, {100, 100},
         {140, 725, 50, 50}},
        {"stretched, pivot right: right edge stays", {0, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {-200, 100},
         {100, 455, 440, 50}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiStage stage;
        auto& box = stage.Box("Box", nullptr, {}, {}, false);
        auto& rect = RectOf(box);
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rect.ScreenRect(), c.screen);
        // Rect() is measured from the pivot in the rectangle's own units, hence the negated pivot
        // share and the doubling of the pixel size. The bottom bar gives {-490, 0, 980, 150}.
        ExpectRect(rect.Rect(), {-c.pivot.x * c.screen.width * 2, -c.pivot.y * c.screen.height * 2,
                                 c.screen.width * 2, c.screen.height * 2});
    }
}

TEST(LayoutMath, NestedRectanglesScaleAndOffsetsRoundTrip) {
    UiStage stage;
    // A 400 x 300 panel whose bottom-left corner sits at the canvas centre, scaled up twice.
    auto& panel = stage.Box("Panel", nullptr, {}, {400, 300}, false);
    auto& panelRect = RectOf(panel);
    panelRect.SetPivot({0, 0});
    // The scale of 2 cancels the canvas factor of 0.5, so one unit inside the panel is exactly one
    // pixel in the checks below.
    panel.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = stage.Box("Child", &panel, {}, {}, false);
    auto& childRect = RectOf(child);
    childRect.SetAnchors({0, 0}, {1, 1});
    childRect.SetOffsetMin({10, 20});
    childRect.SetOffsetMax({-30, -40});
    // The size delta is the max offset minus the min offset: -30 - 10 = -40 and -40 - 20 = -60.
    // The anchored position is the min offset plus the pivot's share of that delta: 10 - 20 = -10
    // and 20 - 30 = -10.
    ExpectVec(childRect.SizeDelta(), {-40, -60});
    ExpectVec(childRect.AnchoredPosition(), {-10, -10});
    ExpectVec(childRect.OffsetMin(), {10, 20});
    ExpectVec(childRect.OffsetMax(), {-30, -40});
    ExpectVec(childRect.Size(), {360, 240});
    // Panel local (10, 20)..(370, 260), times 2 in canvas units, halved on the screen.
    ExpectRect(childRect.ScreenRect(), {270 + 10, 480 + 20, 360, 240});

    // Width and height set on stretched anchors keep the anchors and the pivot's place.
    childRect.SetSize({100, 50});
    EXPECT_EQ(childRect.AnchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(childRect.AnchorMax(), (Vec2{1, 1}));
    // On stretched anchors the delta is the wanted size less the parent's: 100 - 400 and 50 - 300.
    // The pivot stays at (200 - 10, 150 - 10) = (190, 140) in the panel, so the bottom-left corner
    // moves to (140, 115).
    ExpectVec(childRect.SizeDelta(), {-300, -250});
    ExpectRect(childRect.ScreenRect(), {270 + 140, 480 + 115, 100, 50});

    // Conversions go both ways, through the panel's scale.
    Vec2 screen = childRect.LocalToScreen({5, 5});
    auto back = childRect.ScreenToLocal(screen);
    // The conversion returns an optional, and dereferencing an empty one is undefined, so the test
    // must stop here if there is no result.
    ASSERT_TRUE(back.has_value());
    ExpectVec(*back, {5, 5}, 1e-3f);
    EXPECT_TRUE(childRect.ContainsScreenPoint(childRect.ScreenRect().Center()));
    EXPECT_FALSE(childRect.ContainsScreenPoint({0, 0}));
}

TEST(LayoutMath, ATweenedTransformMovesTheAnchoredPositionAndParentsResizeChildren) {
    UiStage stage;
    auto& panel = stage.Box("Panel", nullptr, {}, {400, 200}, false);
    auto& pin = stage.Box("Pin", &panel, {-20, 0}, {40, 40}, false);
    auto& pinRect = RectOf(pin);
    pinRect.SetAnchors({1, 0.5f}, {1, 0.5f});  // held to the panel's right edge
    pinRect.SetAnchoredPosition({-20, 0});

    // A tween moves the transform directly: the layout follows it.
    auto p = pin.GetTransform().LocalPosition();
    // The move adds one to one to the anchored position, as the pin's parent and anchors are
    // unchanged: -20 + 50 = 30 and 0 + 10 = 10.
    pin.GetTransform().SetLocalPosition({p.x + 50, p.y + 10, p.z});
    ExpectVec(pinRect.AnchoredPosition(), {30, 10});

    // The panel grows by 100 units: the pin keeps its anchored position and so follows the edge.
    RectF before = pinRect.ScreenRect();
    // The panel grows about its centre pivot, so its right edge moves by half of the 100 units,
    // which is 25 pixels on this screen.
    RectOf(panel).SetSizeDelta({500, 200});
    ExpectVec(pinRect.AnchoredPosition(), {30, 10});
    ExpectRect(pinRect.ScreenRect(), {before.x + 25, before.y, before.width, before.height});

    // A new screen size reaches every rectangle through the canvas.
    stage.canvas.SetScreenSize(Vec2{1080, 1920});
    // The canvas keeps its 1080 x 1920 units while the factor goes from 0.5 to 1, so both
    // positions and sizes double.
    ExpectRect(pinRect.ScreenRect(), {(before.x + 25) * 2, before.y * 2, before.width * 2, before.height * 2});
}

TEST(LayoutReparent, MovingUnderAnotherParentKeepsTheScreenPlacement) {
    UiStage stage;
    auto& left = stage.Box("Left", nullptr, {-300, 200}, {300, 400}, false);
    RectOf(left).SetPivot({0, 1});
    // The two parents differ in scale, pivot and anchors, so keeping the placement cannot be a
    // mere shift of position.
    left.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    auto& right = stage.Box("Right", nullptr, {}, {}, false);
    RectOf(right).SetAnchors({0.5f, 0}, {1, 0.5f});
    RectOf(right).SetSizeDelta({-100, -60});

    auto& item = stage.Box("Item", &left, {}, {}, false);
    auto& rect = RectOf(item);
    rect.SetAnchors({0.2f, 0.3f}, {0.8f, 0.6f});
    rect.SetPivot({0.25f, 0.75f});
    rect.SetSizeDelta({10, -20});
    rect.SetAnchoredPosition({15, -5});
    RectF placed = rect.ScreenRect();

    rect.SetParent(&right);
    // Anchors and pivot are kept as they were; what has to give way to hold the rectangle in place
    // is the rest of the item's layout and transform.
    ExpectRect(rect.ScreenRect(), placed);
    EXPECT_EQ(rect.AnchorMin(), (Vec2{0.2f, 0.3f}));
    EXPECT_EQ(rect.Pivot(), (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(item.Parent(), &right);

    // The scene object's own re-parenting, keeping world placement, does the same.
    item.SetParent(&left, true);
    ExpectRect(rect.ScreenRect(), placed);
    // Coming back must restore the original numbers, not just the same picture; otherwise repeated
    // moves would let the layout values drift.
    ExpectVec(rect.AnchoredPosition(), {15, -5});
    ExpectVec(rect.SizeDelta(), {10, -20});

    // Without keeping the placement the layout values stay and the rectangle lands anew.
    rect.SetParent(&right, false);
    // The same values now act on another parent: the anchor fractions are taken of Right's 440 x
    // 900 units instead of Left's 300 x 400.
    ExpectVec(rect.AnchoredPosition(), {15, -5});
    ExpectVec(rect.SizeDelta(), {10, -20});
    EXPECT_NE(rect.ScreenRect().x, placed.x);
}

TEST(LayoutReparent, AcrossCanvasesAndOutOfThemThePlacementHolds) {
    UiStage stage;
    auto& other = stage.world.CreateObject("Tutorial Canvas");
    other.Add<engine::Canvas>().SetScreenSize(Vec2{540, 960});
    other.Get<engine::Canvas>()->matchWidthOrHeight = 1;
    auto& item = stage.Box("Item", nullptr, {120, -340}, {250, 90}, false);
    RectF placed = RectOf(item).ScreenRect();
    RectOf(item).SetParent(&other);
    ExpectRect(RectOf(item).ScreenRect(), placed);
    RectOf(item).SetParent(&stage.canvasObject);
    ExpectRect(RectOf(item).ScreenRect(), placed);
    ExpectVec(RectOf(item).AnchoredPosition(), {120, -340});

    // A canvas of another scale whose fit is stale (its settings changed after it was made, as
    // after a resize before the next drawing), with an item of corner anchors and pivot.
    auto& scaled = stage.world.CreateObject("Scaled Canvas");
    scaled.Add<engine::Canvas>().SetScreenSize(Vec2{540, 960});
    // Moving the item must use a fit worked out from this new reference. A factor left over from
    // the earlier setting would give Corner the wrong place and size once the canvas refreshed.
    scaled.Get<engine::Canvas>()->referenceResolution = {720, 1280};
    auto& corner = stage.Box("Corner", nullptr, {100, -50}, {80, 40}, false);
    RectOf(corner).SetAnchors({0.2f, 0.8f}, {0.2f, 0.8f});
    RectOf(corner).SetPivot({0, 1});
    placed = RectOf(corner).ScreenRect();
    RectOf(corner).SetParent(&scaled);
    ExpectRect(RectOf(corner).ScreenRect(), placed);
    // The size stays 80 x 40 although the canvases scale differently, so the item's own scale has
    // to take up the difference.
    ExpectVec(RectOf(corner).Size(), {80, 40});
    RectOf(corner).SetParent(&stage.canvasObject);
    ExpectRect(RectOf(corner).ScreenRect(), placed);
    ExpectVec(RectOf(corner).AnchoredPosition(), {100, -50});
}

TEST(HarnessSupport, ActiveRectanglesHaveACentreOthersNone) {
    UiStage stage;
    auto& button = stage.Box("Button", nullptr, {100, 200}, {200, 100});
    auto centre = engine::ScreenCenterOf(button);
    ASSERT_TRUE(centre.has_value());
    // The canvas centre (540, 960) plus (100, 200) is (640, 1160), halved to pixels.
    ExpectVec(*centre, {320, 580});
    button.SetActive(false);
    EXPECT_FALSE(engine::ScreenCenterOf(button).has_value());
    auto& bare = stage.world.CreateObject("NoRect");
    EXPECT_FALSE(engine::ScreenCenterOf(bare).has_value());
}

TEST(HarnessSupport, SceneDumpsShowTextVisibilityAndControlState) {
    UiStage s;
    auto& panel = s.Box("Panel", nullptr, {}, {600, 400}, false);
    auto& group = panel.Add<engine::UiGroup>();
    auto& title = s.Box("Title", &panel, {0, 100}, {500, 100}, false).Add<engine::Label>();
    title.SetText("Popup/Ok");
    auto& toggle = s.Box("Sound", &panel, {0, -100}, {100, 100}).Add<engine::Toggle>();
    toggle.SetIsOn(true);
    auto& plain = s.world.CreateObject("Plain").Add<engine::Button>();  // not on any canvas

    // Each call fills a new object, so a result is a snapshot: after the group changes below, the
    // components have to be described again. The type name in the message tells which component
    // was refused.
    auto describe = [](const engine::Component& c) {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        EXPECT_TRUE(engine::DescribeUi(c, j)) << c.TypeName();
        return j;
    };
    auto label = describe(title);
    EXPECT_EQ(label["text"], "Popup/Ok");
    EXPECT_EQ(label["visible"], true);
    EXPECT_EQ(describe(toggle)["isOn"], true);
    EXPECT_EQ(describe(toggle)["interactable"], true);
    auto rect = describe(RectOf(panel));
    // The array holds x, y, width and height in pixels: 600 x 400 units become 300 x 200, centred
    // on (270, 480). The comparison is exact, with no tolerance.
    EXPECT_EQ(rect["screenRect"], (nlohmann::ordered_json{120, 380, 300, 200}));

    // A faded-out, locked group: its label is there but not visible, its controls not usable.
    group.SetAlpha(0);
    group.interactable = false;
    EXPECT_EQ(describe(title)["visible"], false);
    EXPECT_EQ(describe(toggle)["interactable"], false);
    // Plain is not below the panel, so the locked group does not reach it, and having no canvas
    // does not make it unusable.
    EXPECT_EQ(describe(plain)["interactable"], true);

    // Components that are not UI are left alone.
    class Other : public engine::Component {};
    auto& other = s.world.CreateObject("Other").Add<Other>();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // A refusal is told by the return value, and the object passed in must stay empty so that a
    // caller is not left with half a description.
    EXPECT_FALSE(engine::DescribeUi(other, j));
    EXPECT_TRUE(j.empty());
}

}  // namespace
