// The software renderer's shortcuts (ready-made stretches, opaque copies, direct translucent
// fills) must draw the frame the plain path draws. Each case is drawn both ways, over a few
// frames so that the kept stretches are in use, and compared pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "Stage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/SdlPainter.h"

namespace {

using engine::Color;
using engine::Painter;
using engine::Picture;
using engine::RectF;
using engine::Rgba8;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec3;

// Mown stripes with a fine grain, every pixel opaque: a stretch shows any filter difference.
std::shared_ptr<Picture> Pitch(int w, int h) {
    auto p = std::make_shared<Picture>(w, h);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            bool dark = (row / 16) % 2 == 0;
            auto grain = static_cast<uint8_t>((column * 3 + row) % 40);
            p->SetPixelAt(column, row, {static_cast<uint8_t>(30 + grain), static_cast<uint8_t>(dark ? 120 : 150),
                                        static_cast<uint8_t>(60 + grain), 255});
        }
    return p;
}

// A disc fading out to clear edges, in colours that change across it.
std::shared_ptr<Picture> Badge(int size) {
    auto p = std::make_shared<Picture>(size, size);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            float dx = (column + 0.5f) / size - 0.5f, dy = (row + 0.5f) / size - 0.5f;
            float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2);
            p->SetPixelAt(column, row, {static_cast<uint8_t>(255 * column / size), 200,
                                        static_cast<uint8_t>(255 * row / size), static_cast<uint8_t>(255 * (1 - d))});
        }
    return p;
}

// A world whose camera puts world (x, z) at screen (270 + 100x, 480 + 100z).
struct Frame {
    explicit Frame(bool shortcuts)
        : stage(engine::RenderOptions{.backend = engine::RenderBackend::Offscreen, .width = 540, .height = 960,
                                      .softwareShortcuts = shortcuts}) {
        stage.AddCamera({0, 10, 0}, 4.8f, Color(0.1f, 0.3f, 0.15f));
    }
    SpriteRenderer& Add(std::shared_ptr<Picture> picture, Vec3 position, Vec3 scale, int order = 0) {
        auto& object = stage.world.CreateObject("Sprite");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& renderer = object.Add<SpriteRenderer>();
        renderer.sprite = Sprite(std::move(picture), 100);
        renderer.sortingOrder = order;
        return renderer;
    }
    rendertest::Stage stage;
};

struct Case {
    const char* name;
    std::function<void(Frame&)> build;
};

const Case kCases[] = {
    // The pitch: opaque, stretched over more than the screen's width, half off the top.
    {"OpaqueStretchedPastTheEdges",
     [](Frame& f) {
         auto pitch = Pitch(128, 256);
         f.Add(pitch, {0, 0, 3.1f}, {4.37f, 1, 2.13f});
         f.Add(pitch, {0.013f, 0, -2.2f}, {4.37f, 1, 2.13f});
     }},
    // Opaque pictures made see-through by their tint, and tinted colours, must still blend.
    {"OpaqueTintedAndFaded",
     [](Frame& f) {
         auto pitch = Pitch(64, 64);
         f.Add(pitch, {-1, 0, 0}, {2.5f, 1, 2.5f}).color = Color(1, 1, 1, 0.4f);
         f.Add(pitch, {1.2f, 0, 1}, {1.7f, 1, 3.3f}).color = Color(1, 0.5f, 0.2f, 1);
     }},
    // Soft edges stretched up and down, at fractional places, some with a faded tint.
    {"TranslucentStretches",
     [](Frame& f) {
         f.Add(Pitch(32, 32), {0, 0, 0}, {6, 1, 10});
         auto badge = Badge(100);
         f.Add(badge, {-1.333f, 0, 2.271f}, {2.37f, 1, 2.37f}, 1);
         f.Add(badge, {0.5f, 0, -1.5f}, {0.43f, 1, 0.61f}, 1).color = Color(1, 1, 1, 0.35f);
         f.Add(badge, {1.7f, 0, 0.2f}, {1, 1, 1}, 1);  // drawn at its own size: no stretch
     }},
    // Translucent fills over the whole screen, over part of it, at fractions, and inside a clip.
    {"TranslucentFills",
     [](Frame& f) {
         f.Add(Pitch(64, 128), {0, 0, 0}, {5.4f, 1, 9.6f});
         f.stage.render.AddOverlay(0, [](Painter& p) {
             p.FillRect({0, 0, 540, 960}, Color::FromBytes(10, 20, 50, 90));
             p.FillRect({33.4f, 100.7f, 201.5f, 77.2f}, Color(1, 0.8f, 0.1f, 0.5f));
             p.PushClip({300, 300, 100, 100});
             p.FillRect({250, 250, 300, 300}, Color(1, 1, 1, 0.25f));
             p.PopClip();
             p.FillRect({400, 800, 100, 100}, Color(0, 0, 1, 1));
             p.FillRect({420, 820, 30, 30}, Color(1, 0, 0, 0.999f));
         });
     }},
    // The screen's clear may only be left out when an opaque fill covers every pixel.
    {"ClearUnderPartialBackgrounds",
     [](Frame& f) {
         auto& side = f.stage.AddCamera({0, 10, 0}, 4.8f, Color(0.9f, 0.9f, 0.2f));
         side.viewport = {0.5f, 0, 0.5f, 1};
         side.depth = 1;
         f.stage.render.AddOverlay(0, [](Painter& p) { p.FillRect({0, 0, 540, 960}, Color(1, 1, 1, 0.3f)); });
     }},
    {"ClearWithNoCamera",
     [](Frame& f) {
         f.stage.world.FindFirst<engine::Camera>()->Owner().SetActive(false);
         f.stage.render.AddOverlay(0, [](Painter& p) {
             p.FillRect({0, 0, 539.5f, 960}, Color(0.2f, 0.4f, 0.6f));
             p.FillRect({500, 100, 40, 50}, Color(1, 0, 0, 0.5f));  // over the column the first misses
         });
     }},
};

// The largest channel difference and how many pixels differ at all.
struct Difference {
    int largest = 0;
    int pixels = 0;
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    for (int row = 0; row < a.Height(); ++row)
        for (int column = 0; column < a.Width(); ++column) {
            Rgba8 p = a.PixelAt(column, row), q = b.PixelAt(column, row);
            int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            d.largest = std::max(d.largest, most);
            d.pixels += most > 0;
        }
    return d;
}

std::shared_ptr<Picture> Shoot(const Case& c, bool shortcuts) {
    Frame frame(shortcuts);
    c.build(frame);
    // The first frames make and keep the stretches; the last draws with them.
    for (int i = 0; i < 3; ++i) frame.stage.world.Frame(0.02f);
    return frame.stage.render.CaptureFrame();
}

TEST(SoftwareShortcuts, DrawTheFrameThePlainPathDraws) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto plain = Shoot(c, false), fast = Shoot(c, true);
        ASSERT_TRUE(plain && fast);
        ASSERT_EQ(plain->Width(), fast->Width());
        Difference d = Compare(*plain, *fast);
        // A stretch clipped at the screen's edge may be sampled a hair apart there.
        EXPECT_LE(d.largest, 3) << d.pixels << " pixels differ";
        EXPECT_LE(d.pixels, plain->Width() * plain->Height() / 100);
    }
}

// A kept stretch belongs to the pixels it was made from: new pixels show on the next frame.
TEST(SoftwareShortcuts, StretchFollowsAChangedPicture) {
    Frame frame(true);
    auto picture = std::make_shared<Picture>(50, 50, Rgba8{255, 0, 0, 255});
    frame.Add(picture, {0, 0, 0}, {2, 1, 2});
    for (int i = 0; i < 3; ++i) frame.stage.world.Frame(0.02f);
    EXPECT_EQ(rendertest::AtScreen(*frame.stage.render.CaptureFrame(), 270, 480), rendertest::kRed);
    for (uint8_t& byte : picture->EditPixels()) byte = 255;
    auto span = picture->EditPixels();
    for (size_t i = 0; i < span.size(); i += 4) span[i] = span[i + 1] = 0;  // blue
    auto after = frame.stage.Shoot();
    EXPECT_EQ(rendertest::AtScreen(*after, 270, 480), rendertest::kBlue);
    EXPECT_EQ(rendertest::AtScreen(*after, 225, 435), rendertest::kBlue);
}

// The stretches kept together stay within a few screens' worth of pixels of the screen drawn;
// one that would go past is drawn the plain way instead.
TEST(SoftwareShortcuts, KeptStretchesAreBoundedByTheScreen) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, engine::detail::kTextureFormat);
    ASSERT_TRUE(target);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    {
        engine::detail::TextureCache cache(renderer);
        cache.SetScreenPixels(100 * 100);
        EXPECT_EQ(cache.ScaledPixelBudget(), 3 * 100 * 100);
        Picture picture(40, 40, Rgba8{10, 200, 30, 255});
        const SDL_Rect whole{0, 0, 40, 40};
        // Each stretch is kept once asked for on a second frame.
        auto ask = [&](int size) {
            cache.GetScaled(picture, whole, size, size);
            cache.Sweep();
            return cache.GetScaled(picture, whole, size, size);
        };
        EXPECT_NE(ask(150), nullptr);  // 22,500 pixels
        EXPECT_EQ(ask(100), nullptr);  // 10,000 more would pass 30,000
        EXPECT_NE(ask(50), nullptr);   // 2,500 more fit
        EXPECT_EQ(cache.ScaledPixels(), 150 * 150 + 50 * 50);

        // A larger screen makes room.
        cache.SetScreenPixels(200 * 200);
        EXPECT_NE(ask(100), nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
