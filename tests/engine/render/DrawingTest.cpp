/*
 * Draws small scenes through a real world and render system, then compares single pixels of the
 * captured frame with values worked out from the camera's scale. Objects and overlays are set up
 * first, a frame is run, and the picture read back is probed with a bottom-left origin. Overlays
 * paint in screen pixels after the cameras, so they land on top of the sprites. Refused or failing
 * calls are checked through captured log text as well as through the pixels they must leave alone.
 * The last test repeats the drawing on a backend without pixels, where draw-call counts stand in
 * for them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "Stage.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Trail.h"

namespace {

using engine::Color;
using engine::Painter;
using engine::Picture;
using engine::Quat;
using engine::RectF;
using engine::Rgba8;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec3;
using rendertest::AtScreen;
using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::Solid;

// A camera 100 px per unit over the origin of the pitch: world (x, z) lands on screen
// (270 + 100x, 480 + 100z).
struct DrawingTest : testing::Test {
    rendertest::Stage stage;
    // Initialised from stage, so it must stay declared after it. The size is half the view's
    // height: 9.6 units over 960 rows give 100 px per unit.
    engine::Camera& camera = stage.AddCamera({0, 10, 0}, 4.8f);

    SpriteRenderer& AddSprite(std::shared_ptr<Picture> picture, Vec3 position, int order = 0) {
        auto& object = stage.world.CreateObject("Sprite");
        object.GetTransform().SetPosition(position);
        auto& renderer = object.Add<SpriteRenderer>();
        // At 100 picture pixels per unit, and with this camera, an unscaled sprite covers as many
        // screen pixels as its picture has.
        renderer.sprite = Sprite(std::move(picture), 100);
        renderer.sortingOrder = order;
        return renderer;
    }
};

TEST_F(DrawingTest, RedSpriteAtTheCentreUnderABlueOverlay) {
    AddSprite(Solid(100, 100, kRed), {0, 0, 0});
    stage.render.AddOverlay(0, [](Painter& p) { p.FillRect({0, 0, 100, 50}, Color(0, 0, 1)); });
    // Half-transparent over the sprite's top-right corner: the red must show through.
    stage.render.AddOverlay(1, [](Painter& p) { p.FillRect({300, 510, 100, 100}, Color(0, 0, 1, 0.5f)); });
    // The process id keeps test processes running side by side from overwriting each other's file.
    std::string path = testing::TempDir() + "render_centre_" + std::to_string(::getpid()) + ".png";
    stage.world.Frame(0.02f);
    ASSERT_TRUE(stage.render.Screenshot(path));
    auto frame = engine::LoadPictureFromFile(path);
    // Removed before the checks below, since a failing ASSERT returns at once and would leave the
    // file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->Width(), 540);
    ASSERT_EQ(frame->Height(), 960);

    struct Probe {
        int x, y;
        Rgba8 expected;
    };
    const Probe probes[] = {
        {270, 480, kRed}, {222, 432, kRed}, {317, 432, kRed},      // the sprite spans 220..320, 430..530
        {217, 480, kBlack}, {270, 534, kBlack}, {500, 900, kBlack},  // just outside it, and far away
        {1, 1, kBlue}, {98, 48, kBlue}, {102, 20, kBlack}, {50, 53, kBlack},  // the overlay, bottom-left
    };
    for (const Probe& p : probes) EXPECT_EQ(AtScreen(*frame, p.x, p.y), p.expected) << p.x << "," << p.y;
    // The half-clear fill spans 300..400 by 510..610. (310, 520) also lies on the sprite, so red
    // and blue each come to about 255 * 0.5; (390, 600) has only black beneath it, so no red may
    // appear. The tolerance of 2 allows for rounding in the blend.
    Rgba8 mixed = AtScreen(*frame, 310, 520), overBlack = AtScreen(*frame, 390, 600);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    EXPECT_EQ(overBlack.r, 0);
    EXPECT_NEAR(overBlack.b, 128, 2);
}

TEST_F(DrawingTest, SortingOrderThenHeightDecideWhatLandsOnTop) {
    AddSprite(Solid(100, 100, kGreen), {0, 0, 0}, 1);
    AddSprite(Solid(100, 100, kRed), {0, 5, 0}, 0);  // higher, but a lower order
    // This pair stands at x = 2, screen column 470, clear of the first pair, so the two rules are
    // probed apart. With equal orders the height y decides.
    AddSprite(Solid(100, 100, kBlue), {2, 1, 0});
    AddSprite(Solid(100, 100, kRed), {2, 0, 0});  // same order, lower: underneath although later
    auto frame = stage.Shoot();
    EXPECT_EQ(AtScreen(*frame, 270, 480), kGreen);
    EXPECT_EQ(AtScreen(*frame, 470, 480), kBlue);
}

TEST_F(DrawingTest, CamerasDrawInDepthOrderIntoTheirViewportsWithTheirLayers) {
    camera.backgroundColor = Color(0, 1, 0);
    auto& right = stage.AddCamera({0, 10, 0}, 4.8f, Color(0, 0, 1));
    // The right half of the screen, columns 270..539. The height is still full, so the scale stays
    // 100 px per unit.
    right.viewport = {0.5f, 0, 0.5f, 1};
    right.depth = 1;
    // Clears bit 3, the bit of the layer given to the sprite below; the first camera keeps its
    // default mask.
    right.cullingMask = ~(1u << 3);
    auto& hidden = AddSprite(Solid(100, 100, kRed), {0, 0, 0});
    hidden.Owner().SetLayer(3);
    auto frame = stage.Shoot();
    EXPECT_EQ(AtScreen(*frame, 100, 900), kGreen);
    EXPECT_EQ(AtScreen(*frame, 500, 900), kBlue);
    // The left camera sees the sprite's left half; the right one leaves it out.
    EXPECT_EQ(AtScreen(*frame, 250, 480), kRed);
    // The first camera painted the sprite over 220..320, but the second draws later and its blue
    // background covers everything from column 270 on.
    EXPECT_EQ(AtScreen(*frame, 290, 480), kBlue);

    right.depth = -1;  // now under the full-screen camera
    frame = stage.Shoot();
    // The full-screen camera now draws last, and its green background replaces the blue half.
    EXPECT_EQ(AtScreen(*frame, 500, 900), kGreen);
}

TEST_F(DrawingTest, TurnedAndMirroredSprites) {
    // Left half red, right half blue, 2 x 1 units.
    auto picture = std::make_shared<Picture>(200, 100);
    // Column 0 is the picture's left edge. At 100 px per unit the sprite spans 170..370 across, so
    // columns 200 and 340 fall well inside the two halves.
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 200; ++column) picture->SetPixelAt(column, row, column < 100 ? kRed : kBlue);
    auto& sprite = AddSprite(picture, {0, 0, 0});
    auto frame = stage.Shoot();
    EXPECT_EQ(AtScreen(*frame, 200, 480), kRed);
    EXPECT_EQ(AtScreen(*frame, 340, 480), kBlue);

    sprite.flipX = true;
    frame = stage.Shoot();
    EXPECT_EQ(AtScreen(*frame, 200, 480), kBlue);
    EXPECT_EQ(AtScreen(*frame, 340, 480), kRed);

    // +90 about y turns +x onto -z: clockwise on the screen, the red end now points up.
    sprite.flipX = false;
    sprite.GetTransform().SetRotation(Quat::AxisAngle({0, 1, 0}, 90));
    frame = stage.Shoot();
    EXPECT_EQ(AtScreen(*frame, 270, 550), kRed);
    EXPECT_EQ(AtScreen(*frame, 270, 410), kBlue);
    // Turned upright, the sprite spans 220..320 across and 380..580 up, so a point it covered
    // before the turn is background again.
    EXPECT_EQ(AtScreen(*frame, 340, 480), kBlack);
}

// Edits the shared picture between two frames without touching the sprite. The second frame must
// show the new pixels, so anything the renderer keeps from the first one has to follow the
// picture's changes.
TEST_F(DrawingTest, AChangedPictureIsDrawnAnew) {
    auto picture = Solid(100, 100, kRed);
    AddSprite(picture, {0, 0, 0});
    EXPECT_EQ(AtScreen(*stage.Shoot(), 270, 480), kRed);
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 100; ++column) picture->SetPixelAt(column, row, kGreen);
    EXPECT_EQ(AtScreen(*stage.Shoot(), 270, 480), kGreen);
}

TEST_F(DrawingTest, TheBallIsADiscThatShowsItsTurn) {
    auto& ball = stage.world.CreateObject("Ball");
    // Scale 2 makes the ball 2 units wide, a disc of radius 100 px around (270, 480). The probe 95
    // px out is still on it, while (80, 80) away is about 113 px from the centre and misses it.
    ball.GetTransform().SetLocalScale({2, 2, 2});
    auto& mesh = ball.Add<engine::MeshRenderer>();
    mesh.material.color = Color(0, 1, 0);
    auto frame = stage.Shoot();
    EXPECT_EQ(AtScreen(*frame, 270, 480), kGreen);
    EXPECT_EQ(AtScreen(*frame, 270 + 95, 480), kGreen);
    EXPECT_EQ(AtScreen(*frame, 270 + 80, 480 + 80), kBlack);  // the square's corner, outside the disc

    // A skin whose west half (u < 0.5) and south half (v < 0.5) differ, to read the turn off.
    auto skin = std::make_shared<Picture>(64, 32);
    // Red marks the west half and blue the south half. Rows count from the top, so row 16 and
    // below hold v < 0.5.
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 64; ++column)
            skin->SetPixelAt(column, row, Rgba8{column < 32 ? uint8_t(255) : uint8_t(0), 0,
                                                row < 16 ? uint8_t(0) : uint8_t(255), 255});
    // A white tint leaves the skin's colours unchanged, so the channels can be read as plain
    // flags.
    mesh.material = engine::Material{"skin", skin, Color::White()};
    struct Turn {
        Quat rotation;
        int x, y;          // where to look
        bool west, south;  // which part of the skin shows there
    };
    // Seen from above, the unturned ball shows its north half with west on the left. Half a turn
    // about y swaps left and right; half a turn about x brings the south half up and leaves west
    // on the left.
    const Turn turns[] = {
        {Quat::Identity(), 270 - 50, 480, true, false},
        {Quat::Identity(), 270 + 50, 480, false, false},
        {Quat::AxisAngle({0, 1, 0}, 180), 270 - 50, 480, false, false},
        {Quat::AxisAngle({1, 0, 0}, 180), 270 - 50, 480 + 20, true, true},
    };
    for (const Turn& t : turns) {
        ball.GetTransform().SetRotation(t.rotation);
        Rgba8 seen = AtScreen(*stage.Shoot(), t.x, t.y);
        // The skin's red and blue are either 0 or 255, so the midpoint tells the halves apart even
        // if filtering shifts a value slightly.
        EXPECT_EQ(seen.r > 128, t.west) << t.x << "," << t.y;
        EXPECT_EQ(seen.b > 128, t.south) << t.x << "," << t.y;
    }
}

TEST_F(DrawingTest, ParticlesAndTrailsAreDrawn) {
    auto& spark = stage.world.CreateObject("Spark");
    spark.GetTransform().SetPosition({-2, 0, 2});
    auto& particles = spark.Add<engine::ParticleSystem>();
    // With no automatic start and no speed, the one particle emitted by hand stays at (-2, 2), a
    // 100 px square around screen (70, 680). Its lifetime outlasts the 21 frames run below.
    particles.playOnStart = false;
    particles.speed = 0;
    particles.size = particles.endSize = 1;
    particles.startColor = particles.endColor = Color(1, 0, 0);
    particles.lifetime = 10;
    particles.Emit(1);

    auto& comet = stage.world.CreateObject("Comet");
    auto& trail = comet.Add<engine::Trail>();
    trail.time = 1;
    trail.width = trail.endWidth = 0.4f;
    trail.color = Color(0, 0, 1);
    trail.endColor = Color(0, 0, 1, 0);
    // Moves from x = -1 to 1, screen columns 170 to 370, with a frame after every step so that the
    // trail sees each position. The run takes about 0.4 s, less than trail.time, so the oldest
    // stretch is still there to be probed.
    for (int i = 0; i <= 20; ++i) {
        comet.GetTransform().SetPosition({-1 + 0.1f * i, 0, -2});
        stage.world.Frame(0.02f);
    }
    // Reads back the loop's last frame; Shoot would run another one first.
    auto frame = stage.render.CaptureFrame();
    EXPECT_EQ(AtScreen(*frame, 70, 680), kRed);
    EXPECT_EQ(AtScreen(*frame, 70, 740), kBlack);
    // The head is solid, the ribbon fades towards where the comet was.
    Rgba8 head = AtScreen(*frame, 365, 280), tail = AtScreen(*frame, 180, 280);
    EXPECT_GT(head.b, 240);
    EXPECT_LT(tail.b, head.b);
    // The ribbon is 0.4 units wide, rows 260..300, so row 310 lies just outside it.
    EXPECT_EQ(AtScreen(*frame, 270, 310), kBlack);
}

TEST_F(DrawingTest, ClipsNestAndBoundWhatOverlaysDraw) {
    engine::LogCapture log;
    stage.render.AddOverlay(0, [](Painter& p) {
        p.PushClip({100, 100, 200, 200});
        p.PushClip({250, 250, 200, 200});  // leaves 250..300 on both axes
        p.FillRect({0, 0, 540, 960}, Color(1, 0, 0));
        p.PopClip();
        EXPECT_EQ(p.Clip(), (RectF{100, 100, 200, 200}));
        p.PopClip();
        p.PopClip();  // one too many: logged, harmless
        p.FillRect({0, 0, 10, 10}, Color(0, 1, 0));
    });
    auto frame = stage.Shoot();
    EXPECT_EQ(AtScreen(*frame, 275, 275), kRed);
    // Inside the outer clip but outside the inner one: a nested clip narrows the current one and
    // does not replace it.
    EXPECT_EQ(AtScreen(*frame, 240, 275), kBlack);
    EXPECT_EQ(AtScreen(*frame, 275, 310), kBlack);
    // This corner lies outside both clips, so green here shows that they were fully undone and
    // that the extra PopClip did not stop later drawing.
    EXPECT_EQ(AtScreen(*frame, 5, 5), kGreen);
    EXPECT_TRUE(log.Contains("PopClip"));
}

TEST_F(DrawingTest, OverlaysRunInOrderAndSurviveEachOthersFaults) {
    engine::LogCapture log;
    std::vector<std::string> calls;
    // Captured by reference, because the handle is assigned only after the callback that uses it
    // has been registered.
    int late = 0;
    stage.render.AddOverlay(10, [&](Painter& p) {
        calls.push_back("10");
        p.FillRect({0, 0, 50, 50}, Color(0, 0, 1));
    });
    stage.render.AddOverlay(5, [&](Painter& p) {
        calls.push_back("5");
        p.FillRect({0, 0, 50, 50}, Color(1, 0, 0));
        p.PushClip({0, 0, 1, 1});
        throw std::runtime_error("broken canvas");
    });
    stage.render.AddOverlay(5, [&](Painter&) {
        calls.push_back("5b");
        stage.render.RemoveOverlay(late);
    });
    late = stage.render.AddOverlay(20, [&](Painter&) { calls.push_back("20"); });
    auto frame = stage.Shoot();
    // Lower orders run first and equal orders run as they were added. The overlay at 20 is removed
    // while the frame is being drawn, before its turn, so it must not run.
    EXPECT_EQ(calls, (std::vector<std::string>{"5", "5b", "10"}));
    EXPECT_EQ(AtScreen(*frame, 25, 25), kBlue);  // drawn after the fault, with the clip undone
    EXPECT_TRUE(log.Contains("broken canvas"));
    // Four were added and one removed; throwing does not unregister an overlay.
    EXPECT_EQ(stage.render.OverlayCount(), 3u);
}

TEST_F(DrawingTest, BadTrianglesAreRefusedWithAReason) {
    engine::LogCapture log;
    stage.render.AddOverlay(0, [](Painter& p) {
        engine::Vertex v[3] = {{{0, 0}, Color(1, 0, 0), {}}, {{100, 0}, Color(1, 0, 0), {}}, {{0, 100}, Color(1, 0, 0), {}}};
        // Index 3 is one past the last of the three vertices. The second call passes two vertices,
        // which do not make up a triangle.
        const int outside[3] = {0, 1, 3};
        p.DrawTriangles(v, outside);
        p.DrawTriangles(std::span(v, 2));
    });
    auto frame = stage.Shoot();
    // This point is inside the triangle, so it would be red had the first call drawn anything.
    EXPECT_EQ(AtScreen(*frame, 10, 10), kBlack);
    EXPECT_EQ(stage.render.LastDrawCalls(), 1);  // the camera's background only
    EXPECT_TRUE(log.Contains("index 3"));
    EXPECT_TRUE(log.Contains("whole triangles"));
}

TEST(HeadlessTest, TheNoneBackendRunsTheSameDrawingAndCullsOutOfView) {
    rendertest::Stage stage(engine::RenderBackend::None);
    stage.AddCamera({0, 10, 0}, 4.8f);
    auto picture = Solid(100, 100, kRed);
    // The view reaches 2.7 units to either side, so the sprite at x = 50 is far outside and must
    // not cost a draw call.
    for (float x : {0.0f, 1.0f, 50.0f}) {
        auto& o = stage.world.CreateObject("Sprite");
        o.GetTransform().SetPosition({x, 0, 0});
        o.Add<SpriteRenderer>().sprite = Sprite(picture);
    }
    stage.world.Frame(0.02f);
    EXPECT_EQ(stage.render.LastDrawCalls(), 3);  // background and the two sprites in view
    engine::LogCapture log;
    EXPECT_EQ(stage.render.CaptureFrame(), nullptr);
    EXPECT_FALSE(stage.render.Screenshot(testing::TempDir() + "none.png"));
    EXPECT_TRUE(log.Contains("None backend"));
    // Window rows count from the top and screen rows from the bottom: 960 - 10 = 950. A point
    // outside the window has no screen position.
    EXPECT_EQ(stage.render.WindowToScreen({10, 10}), (engine::Vec2{10, 950}));
    EXPECT_EQ(stage.render.WindowToScreen({-1, 10}), std::nullopt);
}

}  // namespace
