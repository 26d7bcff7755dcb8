#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

namespace {

using engine::Color;
using engine::Picture;
using engine::Rgba8;
using engine::SceneObject;
using engine::Vec2;

// An offscreen 540 x 960 screen with one canvas on it (canvas units are half pixels).
struct Shot {
    Shot()
        : render(world.AddSystem<engine::RenderSystem>(engine::RenderOptions{.backend = engine::RenderBackend::Offscreen})),
          events(world.AddSystem<engine::EventSystem>(&world)),
          canvas(world.CreateObject("Canvas")) {
        canvas.Add<engine::Canvas>();
    }
    SceneObject& Box(const char* name, SceneObject* parent, Vec2 position, Vec2 size) {
        auto& o = world.CreateObject(name, parent ? parent : &canvas);
        auto& rect = o.Add<engine::LayoutRect>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return o;
    }
    std::shared_ptr<Picture> Take() {
        world.Frame(1 / 60.0f);
        return render.CaptureFrame();
    }
    engine::World world;
    engine::RenderSystem& render;
    engine::EventSystem& events;
    SceneObject& canvas;
};

Rgba8 At(const Picture& frame, int x, int y) { return frame.PixelAt(x, frame.Height() - 1 - y); }

int Brightness(Rgba8 p) { return (p.r + p.g + p.b) / 3; }

// Bright pixels in a screen rectangle.
int CountBright(const Picture& frame, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Brightness(At(frame, x, y)) > 160;
    return n;
}

TEST(UiScreenshot, AColouredButtonAndTheGlyphsOfItsLabel) {
    Shot s;
    // Button: canvas (0, 300), 400 x 200 -> screen x 170..370, y 580..680.
    auto& button = s.Box("Play", nullptr, {0, 300}, {400, 200});
    button.Add<engine::UiImage>().color = Color{1, 0, 0, 1};
    button.Add<engine::Button>();
    // Label: canvas (0, -300), 600 x 300 -> screen x 120..420, y 255..405; white text, centred.
    auto& text = s.Box("Title", nullptr, {0, -300}, {600, 300});
    auto& label = text.Add<engine::Label>();
    label.SetText("GOAL");
    label.SetFontSize(160);
    label.SetAlignment(engine::TextAlignment::MiddleCenter);
    label.color = Color::White();

    auto frame = s.Take();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(At(*frame, 270, 630), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(At(*frame, 172, 582), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(Brightness(At(*frame, 165, 630)), 0);  // just left of the button
    EXPECT_EQ(Brightness(At(*frame, 270, 690)), 0);  // just above it

    // The glyphs: plenty of white inside the label's box, in its middle, none outside it.
    int inside = CountBright(*frame, 120, 255, 420, 405);
    EXPECT_GT(inside, 1500);
    EXPECT_EQ(CountBright(*frame, 0, 0, 540, 250), 0);
    EXPECT_EQ(CountBright(*frame, 0, 410, 540, 570), 0);
    // Centred: about as much ink on each side of the middle.
    int left = CountBright(*frame, 120, 255, 270, 405), right = CountBright(*frame, 270, 255, 420, 405);
    EXPECT_NEAR(static_cast<double>(left) / inside, 0.5, 0.12);
    EXPECT_GT(right, 0);

    // Pressed, the button takes its pressed tint.
    s.events.InjectPointer({270, 630}, true);
    frame = s.Take();
    auto pressed = button.Get<engine::Button>()->colors.pressed;
    EXPECT_NEAR(At(*frame, 270, 630).r, 255 * pressed.r, 2);
    s.events.InjectPointer({270, 630}, false);
}

TEST(UiScreenshot, GroupsFadeMasksClipAndImagesFill) {
    Shot s;
    // A half-transparent group over a white panel at the top-left quarter of the screen.
    auto& faded = s.Box("Faded", nullptr, {-270, 480}, {400, 400});  // screen 35..235 by 620..820
    faded.Add<engine::UiImage>().color = Color::White();
    faded.Add<engine::UiGroup>().SetAlpha(0.5f);

    // A mask 200 x 200 (screen 370..470 by 580..680) with a child twice its size.
    auto& window = s.Box("Window", nullptr, {300, 300}, {200, 200});
    window.Add<engine::RectMask>();
    auto& wide = s.Box("Wide", &window, {}, {400, 400});
    wide.Add<engine::UiImage>().color = Color{0, 1, 0, 1};

    // A radial fill of a quarter from the top, clockwise: the top-right quarter only.
    auto& dial = s.Box("Dial", nullptr, {0, -400}, {400, 400});  // screen 170..370 by 180..380
    auto& image = dial.Add<engine::UiImage>();
    image.color = Color{0, 0, 1, 1};
    image.type = engine::ImageType::Filled;
    image.fillMethod = engine::FillMethod::Radial360;
    image.fillOrigin = 2;
    image.SetFillAmount(0.25f);

    auto frame = s.Take();
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(At(*frame, 135, 720).r, 128, 3);
    EXPECT_EQ(At(*frame, 420, 630), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(At(*frame, 480, 630).g, 0);  // the child's part outside the mask is not drawn
    EXPECT_EQ(At(*frame, 420, 700).g, 0);
    EXPECT_EQ(At(*frame, 320, 330).b, 255);  // top right of the dial
    EXPECT_EQ(At(*frame, 220, 330).b, 0);    // top left
    EXPECT_EQ(At(*frame, 320, 230).b, 0);    // bottom right
    image.SetFillAmount(0.75f);
    frame = s.Take();
    EXPECT_EQ(At(*frame, 320, 230).b, 255);
    EXPECT_EQ(At(*frame, 220, 230).b, 255);
    EXPECT_EQ(At(*frame, 220, 330).b, 0);
}

}  // namespace
