// Pictures opened from their files decode when drawn, on every backend that keeps pixels, and
// never on the one that does not; what shows is the file's picture, also after its texture was
// let go and made again.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "LeakChecks.h"
#include "Stage.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::Picture;
using engine::RenderBackend;
using engine::RenderOptions;
using engine::Rgba8;
using rendertest::AtScreen;

// 100 x 100: red on the left half, green on the right.
std::shared_ptr<Picture> OpenHalves() {
    Picture halves(100, 100, rendertest::kRed);
    for (int row = 0; row < 100; ++row)
        for (int column = 50; column < 100; ++column) halves.SetPixelAt(column, row, rendertest::kGreen);
    return engine::OpenPicture(engine::EncodePng(halves), "halves");
}

struct Backend {
    const char* name;
    RenderOptions options;
};

TEST(OpenedPictureTest, ShowsWhenDrawnAndAgainAfterItsTextureWasLetGo) {
    const Backend backends[] = {
        {"offscreen", {.backend = RenderBackend::Offscreen}},
        {"offscreen, plain path", {.backend = RenderBackend::Offscreen, .softwareShortcuts = false}},
        {"window", {.backend = RenderBackend::Window}},
    };
    for (const Backend& backend : backends) {
        SCOPED_TRACE(backend.name);
        std::string why;
        if (backend.options.backend == RenderBackend::Window && !engine::RenderSystem::CanOpenWindow(&why)) {
            std::cout << "window case skipped: no display (" << why << ")\n";
            continue;
        }
        rendertest::Stage stage(backend.options);
        if (backend.options.backend == RenderBackend::Window) rendertest::KeepWindowLibrariesLoaded();
        stage.AddCamera({0, 10, 0}, 4.8f);
        auto picture = OpenHalves();
        ASSERT_TRUE(picture);
        auto& object = stage.world.CreateObject("Halves");
        auto& sprite = object.Add<engine::SpriteRenderer>();
        sprite.sprite = engine::Sprite(picture);

        auto frame = stage.Shoot();
        ASSERT_TRUE(frame);
        EXPECT_EQ(AtScreen(*frame, 240, 480), rendertest::kRed);
        EXPECT_EQ(AtScreen(*frame, 300, 480), rendertest::kGreen);
        EXPECT_EQ(AtScreen(*frame, 100, 480), rendertest::kBlack);

        // Off the screen long enough for its texture to go, then back.
        sprite.SetEnabled(false);
        for (int i = 0; i < 400; ++i) stage.world.Frame(0.02f);
        sprite.SetEnabled(true);
        frame = stage.Shoot();
        ASSERT_TRUE(frame);
        EXPECT_EQ(AtScreen(*frame, 240, 480), rendertest::kRed);
        EXPECT_EQ(AtScreen(*frame, 300, 480), rendertest::kGreen);
    }
}

// No pixels are kept, so none are decoded: not for a sprite, not for a ball's skin.
TEST(OpenedPictureTest, TheNoneBackendDecodesNothing) {
    rendertest::Stage stage(RenderBackend::None);
    stage.AddCamera({0, 10, 0}, 4.8f);
    auto flat = OpenHalves(), skin = OpenHalves();
    stage.world.CreateObject("Flat").Add<engine::SpriteRenderer>().sprite = engine::Sprite(flat);
    auto& ball = stage.world.CreateObject("Ball");
    auto& mesh = ball.Add<engine::MeshRenderer>();
    mesh.shape = engine::MeshShape::Sphere;
    mesh.material.picture = skin;
    for (int i = 0; i < 10; ++i) {
        ball.GetTransform().SetRotation(engine::Quat::Euler({i * 10.0f, 0, 0}));
        stage.world.Frame(0.02f);
    }
    EXPECT_GT(stage.render.LastDrawCalls(), 0);
    EXPECT_FALSE(flat->Decoded());
    EXPECT_FALSE(skin->Decoded());
}

}  // namespace
