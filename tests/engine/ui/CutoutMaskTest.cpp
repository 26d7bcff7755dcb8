/*
 * Checks a dim layer with a hole cut in it, by pixels and by clicks. Stage builds a small
 * offscreen scene with a round button, and AddMask lays the hole and its dim layer over it.
 * Picture tests render one stage without the mask as the reference and compare the same screen
 * points in a masked one, so they need no fixed colours. Click tests count what gets through to
 * the button.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CutoutMask.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"

namespace {

using engine::Color;
using engine::Picture;
using engine::Rgba8;
using engine::SceneObject;
using engine::Vec2;

// A solid disc on a clear square: the shape of a round button.
std::shared_ptr<Picture> Disc(int size) {
    auto picture = std::make_shared<Picture>(size, size);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres. For size 64 the radius is 32: the corner
            // pixel is off by 31.5 both ways, 1984.5 against 1024, and stays clear, while the
            // middle of the top row gives 992.5 and is filled.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            if (dx * dx + dy * dy <= r * r) picture->SetPixelAt(x, y, Rgba8{255, 255, 255, 255});
        }
    picture->SetSmooth(false);
    return picture;
}

// A 540 x 960 offscreen screen (canvas units are half pixels) with a green backdrop and a round
// button at the centre, 200 x 200 canvas units: screen x 220..320, y 430..530.
struct Stage {
    Stage()
        : render(world.AddSystem<engine::RenderSystem>(engine::RenderOptions{.backend = engine::RenderBackend::Offscreen})),
          events(world.AddSystem<engine::EventSystem>(&world)),
          canvas(world.CreateObject("Canvas")) {
        canvas.Add<engine::Canvas>();
        auto& backdrop = world.CreateObject("Backdrop", &canvas);
        backdrop.Add<engine::LayoutRect>().Stretch();
        backdrop.Add<engine::UiImage>().color = Color{0.2f, 0.8f, 0.3f, 1};
        // The backdrop is kept out of raycasts, so a click meets only the button or what AddMask
        // puts over it.
        backdrop.Get<engine::UiImage>()->raycastTarget = false;

        button = &Box("Play", canvas, {0, 0}, {200, 200});
        auto& image = button->Add<engine::UiImage>();
        image.sprite = engine::Sprite(disc);
        image.color = Color{1, 0.9f, 0.2f, 1};
        button->Add<engine::Button>().onClick.AddListener([this] { ++clicks; });
    }
    SceneObject& Box(const char* name, SceneObject& parent, Vec2 position, Vec2 size) {
        auto& o = world.CreateObject(name, &parent);
        auto& rect = o.Add<engine::LayoutRect>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return o;
    }
    // The cut-out over the button with the dim layer under it, kept where it shows on the screen.
    SceneObject& AddMask(Vec2 size, bool shaped) {
        auto& mask = Box("Mask", canvas, {0, 0}, size);
        auto& shape = mask.Add<engine::UiImage>();
        if (shaped) shape.sprite = engine::Sprite(disc);
        mask.Add<engine::CutoutMask>();
        auto& dim = world.CreateObject("Dim", &canvas);
        dim.Add<engine::LayoutRect>().Stretch();
        dim.Add<engine::UiImage>().color = Color{0, 0, 0, 0.75f};
        // The dim layer is stretched while still a child of the canvas, so it covers the whole
        // screen, and only then moved under the mask. Stretched under the mask it would be no
        // larger than the mask's own box.
        dim.Get<engine::LayoutRect>()->SetParent(&mask, true);
        return mask;
    }
    std::shared_ptr<Picture> Take() {
        // A frame runs before the capture, so changes made since the last picture are in this one.
        world.Frame(1 / 60.0f);
        auto frame = render.CaptureFrame();
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    void Click(Vec2 p) {
        events.InjectPointer(p, true);
        events.InjectPointer(p, false);
        events.ProcessPending();
    }
    // Members are initialised in this order: the world has to exist before the references taken
    // from it, and the disc before the constructor body uses it.
    std::shared_ptr<Picture> disc = Disc(64);
    engine::World world;
    engine::RenderSystem& render;
    engine::EventSystem& events;
    SceneObject& canvas;
    SceneObject* button = nullptr;
    int clicks = 0;
};

// Screen y counts up from the bottom, picture rows down from the top: on a 960 high picture y 433
// is row 526.
Rgba8 At(const Picture& frame, Vec2 p) {
    return frame.PixelAt(static_cast<int>(p.x), frame.Height() - 1 - static_cast<int>(p.y));
}

// Points of the screen: in the disc, in the button's box but outside the disc, and far away.
constexpr Vec2 kInDisc{270, 480};
// 47 pixels from the centre on each axis: within the box's half size of 50, but about 66 away
// diagonally and so outside the disc.
constexpr Vec2 kBoxCorner{223, 433};
constexpr Vec2 kFar{60, 100};

TEST(CutoutMask, DimsEverythingButTheShapeOfTheHighlightedPicture) {
    struct Case {
        const char* name;
        bool shaped;
        Vec2 point;
        bool dimmed;
    };
    const Case cases[] = {
        {"shaped: inside the disc shows as before", true, kInDisc, false},
        {"shaped: the box corner outside the disc is dimmed", true, kBoxCorner, true},
        {"shaped: far away is dimmed", true, kFar, true},
        {"plain: the whole box is open", false, kBoxCorner, false},
        {"plain: far away is dimmed", false, kFar, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage plain;
        auto before = plain.Take();
        Stage masked;
        masked.AddMask({200, 200}, c.shaped);
        auto after = masked.Take();
        Rgba8 a = At(*before, c.point), b = At(*after, c.point);
        if (c.dimmed) {
            // 0.25 of the colour remains under a 0.75 black layer.
            EXPECT_NEAR(b.g, a.g * 0.25, 3);
            EXPECT_NEAR(b.r, a.r * 0.25, 3);
        } else {
            // Inside the hole the match is exact, with no tolerance: the mask may not tint what it
            // leaves open.
            EXPECT_EQ(b, a);
        }
    }
}

TEST(CutoutMask, ACollapsedMaskDrawsNothingAndCatchesNothing) {
    Stage plain;
    auto before = plain.Take();
    Stage masked;
    masked.AddMask({0, 0}, true);
    auto after = masked.Take();
    // The sizes must match before std::equal, which reads as many bytes from the second picture as
    // the first one has.
    ASSERT_EQ(before->ByteSize(), after->ByteSize());
    EXPECT_TRUE(std::equal(before->Data(), before->Data() + before->ByteSize(), after->Data()));
    // The dim layer still spans the screen here, so the click counts only if the collapsed mask
    // stops it from catching the pointer too.
    masked.Click(kInDisc);
    EXPECT_EQ(masked.clicks, 1);
}

TEST(CutoutMask, ThePointerPassesOnlyThroughTheHole) {
    Stage s;
    s.AddMask({200, 200}, true);
    s.Take();
    s.Click(kInDisc);
    EXPECT_EQ(s.clicks, 1) << "a press in the hole reaches the button under the dim layer";
    // This point is inside the mask's box, so a hole tested by its box instead of its picture
    // would let the press through.
    s.Click(kBoxCorner);
    EXPECT_EQ(s.clicks, 1) << "a press beside the disc lands on the dim layer";
}

TEST(CutoutMask, FollowsTheMaskWhenItMovesAndChangesShape) {
    Stage s;
    auto& mask = s.AddMask({200, 200}, true);
    // The first picture is taken with the mask in its old place, so the second shows whether later
    // changes are picked up.
    s.Take();
    // Moved off the button and given a plain box: the button is now dimmed, the new box open.
    mask.Get<engine::LayoutRect>()->SetAnchoredPosition({0, 600});
    mask.Get<engine::UiImage>()->sprite = {};
    Stage plain;
    auto before = plain.Take();
    auto after = s.Take();
    EXPECT_NEAR(At(*after, kInDisc).r, At(*before, kInDisc).r * 0.25, 3);
    // 600 canvas units are 300 pixels, so the box now spans y 730 to 830. This corner would be
    // dimmed if the mask still had its disc shape.
    Vec2 newBoxCorner{223, 433 + 300};
    EXPECT_EQ(At(*after, newBoxCorner), At(*before, newBoxCorner));
}

}  // namespace
