/*
 * Renders the tutorial offscreen and compares pixels between frames. The frame taken before
 * Initialize is the reference: a highlighted control must keep its colours from there while the
 * surroundings grow darker, and after the last step the sampled points must match it again.
 * Screen, controls and step hooks are set up before Initialize, because the hook of the first step
 * runs a frame after the step is set. Each shot is written to a file and also returned for
 * sampling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialHighlight.h"
#include "game/tutorial/TutorialMask.h"
#include "tests/game/tutorial/TutorialTestWorld.h"

namespace {

using engine::Vec2;

// The tutorial over a home-like screen, drawn offscreen on the portrait phone screen; the frames
// are kept as PNG files in the build folder for a person to look at.
class TutorialScreenshotTest : public TutorialTestWorld {
protected:
    void SetUp() override {
        TutorialTestWorld::SetUp();
        // The picture is 540 x 960 pixels. The controls below are placed in layout units, so the
        // tests find their pixels through ScreenRect and not from these numbers.
        render = &world->AddSystem<engine::RenderSystem>(engine::RenderOptions{engine::RenderBackend::Offscreen, 540, 960});
        engine::SceneObject& screen = world->CreateObject("Home");
        screen.Add<engine::Canvas>();
        engine::SceneObject& pitch = world->CreateObject("Pitch", &screen);
        pitch.Add<engine::LayoutRect>().Stretch();
        auto& grass = pitch.Add<engine::UiImage>();
        grass.sprite = Picture("Field_0");
        panel = &world->CreateObject("Panel", &screen);
        panel->Add<engine::LayoutRect>().Stretch();
        play = &Control("Play", "Button_Play", {640, 230}, {0, -250}, {1002});
        shop = &Control("Shop", "Button_Shop", {220, 220}, {-300, -620}, {1003});
        Frames(1);
        // The steps' hooks, as a screen that uses the tutorial registers them.
        tutorial->SetStepHook(1001, [this] { tutorial->Box()->Show(Tromlet::TutorialBox::Position::Center); });
        for (int step : {1002, 1003})
            tutorial->SetStepHook(step, [this, step] {
                // The step is captured by value because the hook runs long after the loop has
                // ended. The box is shown without its overlay so that the mask alone darkens the
                // screen; a second dim layer would also cover the control in the hole.
                auto& control = step == 1002 ? *play : *shop;
                tutorial->Mask()->Show(*control.Get<Tromlet::TutorialHighlight>());
                tutorial->Arrow()->Show(*control.Get<engine::LayoutRect>());
                tutorial->Box()->ShowWithoutOverlay(Tromlet::TutorialBox::Position::Top);
            });
    }

    engine::Sprite Picture(const std::string& name) {
        return engine::Sprite(engine::LoadPictureFromFile(std::string(KV_ASSET_DIR) + "/pictures/" + name + ".png"));
    }
    // Makes a control that highlights itself on the given steps. The highlight points at the
    // control's own rectangle and image, which give the mask its place and its shape, and at the
    // panel as the parent to go home to. With priority set, the control is lifted above the other
    // children of the tutorial canvas.
    engine::SceneObject& Control(const char* name, const char* picture, Vec2 size, Vec2 at, std::vector<int> steps) {
        engine::SceneObject& o = world->CreateObject(name, panel);
        auto& rect = o.Add<engine::LayoutRect>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        auto& image = o.Add<engine::UiImage>();
        image.sprite = Picture(picture);
        auto& highlight = o.Add<Tromlet::TutorialHighlight>();
        highlight.Parent = panel;
        highlight.Rect = &rect;
        highlight.Image = &image;
        highlight.Steps = std::move(steps);
        highlight.IsPriority = true;
        return o;
    }
    std::shared_ptr<engine::Picture> Shoot(const std::string& name) {
        // Thirty frames give the delayed hooks, the lift and the box's animation time to finish,
        // so the shot shows a settled screen.
        Frames(30);
        std::string file = std::string(KV_BINARY_DIR) + "/tutorial-" + name + ".png";
        EXPECT_TRUE(render->Screenshot(file)) << file;
        return render->CaptureFrame();
    }
    // Screen positions count up from the bottom and picture rows count down from the top, so y is
    // flipped: in a frame 960 high, y 20 is row 939. The point has to lie inside the frame, since
    // nothing clamps it here.
    static engine::Rgba8 At(const engine::Picture& frame, Vec2 p) {
        return frame.PixelAt(int(p.x), frame.Height() - 1 - int(p.y));
    }
    // The plain mean of the three channels, rounded down: (200, 100, 30) gives 110.
    static int Brightness(engine::Rgba8 p) { return (p.r + p.g + p.b) / 3; }

    engine::RenderSystem* render = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* play = nullptr;
    engine::SceneObject* shop = nullptr;
};

TEST_F(TutorialScreenshotTest, EachStepDimsTheScreenButItsHighlightedControl) {
    // The reference has to be taken before Initialize, while no aid is on the screen.
    auto plain = Shoot("none");
    Initialize();
    auto welcome = Shoot("1001");
    EXPECT_TRUE(tutorial->Box()->IsPopupActive());

    // The order of the pairs matters: the loop advances once per round, from 1001 to 1002 and then
    // to 1003.
    for (auto [step, control] : {std::pair{1002, play}, std::pair{1003, shop}}) {
        SCOPED_TRACE(step);
        tutorial->NextStep();
        auto frame = Shoot(std::to_string(step));
        auto* highlight = control->Get<Tromlet::TutorialHighlight>();
        EXPECT_TRUE(highlight->IsLifted());
        engine::RectF r = control->Get<engine::LayoutRect>()->ScreenRect();
        // The middle of the control shows as on the plain screen; the pitch beside it is dimmed.
        Vec2 middle = r.Center();
        EXPECT_EQ(At(*frame, middle), At(*plain, middle));
        // A point 12 pixels left of the control, outside the hole, where the dim must take away
        // more than half of the brightness.
        Vec2 beside{r.x - 12, middle.y};
        EXPECT_LT(Brightness(At(*frame, beside)), Brightness(At(*plain, beside)) / 2);
        // The picture's clear corner inside its rectangle is dimmed too: the hole has its shape.
        Vec2 corner{r.x + 2, r.y + 2};
        // The 2 leaves room for rounding on dark pixels: a plain brightness of 10 gives the limit
        // 7 instead of 5.
        EXPECT_LT(Brightness(At(*frame, corner)), Brightness(At(*plain, corner)) / 2 + 2);
        EXPECT_TRUE(tutorial->Arrow()->Owner().ActiveSelf());
    }
    // The end: the aids are hidden and the controls are home, the screen as it was.
    tutorial->CheckTriggerStep(Tromlet::Enum::TutorialTrigger{1003});
    // The trigger passed the excluded step 1003 and led to 2001; these two advances go over 2002
    // to the end step 3001.
    tutorial->NextStep();
    tutorial->NextStep();
    auto done = Shoot("end");
    EXPECT_EQ(play->Parent(), panel);
    EXPECT_EQ(shop->Parent(), panel);
    Vec2 middle = play->Get<engine::LayoutRect>()->ScreenRect().Center();
    EXPECT_EQ(At(*done, middle), At(*plain, middle));
    // A point near the corner, away from both controls, shows that the dim over the pitch has gone
    // as well.
    EXPECT_EQ(At(*done, {20, 20}), At(*plain, {20, 20}));
}

}  // namespace
