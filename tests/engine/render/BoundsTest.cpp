/*
 * Checks the world-space boxes that sprite and mesh renderers report, without drawing anything.
 * Each test places an object through its transform, asks the renderer for its bounds and compares
 * them with sizes worked out by hand. Pictures and quads lie flat in the x-z plane, so their boxes
 * have no height.
 */
#include <gtest/gtest.h>

#include "Stage.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using engine::BoundingBox;
using engine::MeshRenderer;
using engine::MeshShape;
using engine::Quat;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec3;
using rendertest::Solid;
using rendertest::Stage;

// Compares with a small tolerance, since turning through sine and cosine leaves rounding errors.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(BoundsTest, SpriteBoundsFollowPicturePivotScaleAndTurn) {
    Stage stage(engine::RenderBackend::None);
    auto& object = stage.world.CreateObject("Pitch");
    auto& renderer = object.Add<SpriteRenderer>();
    // 200 x 100 px at 100 px per unit, pivot at the bottom-left corner.
    renderer.sprite = Sprite(Solid(200, 100, rendertest::kGreen), {0, 0, 200, 100}, {0, 0}, 100);
    object.GetTransform().SetPosition({1, 0.5f, 2});
    object.GetTransform().SetLocalScale({3, 1, 2});

    // The picture is 2 x 1 units, which the scale of 3 and 2 makes 6 wide and 2 deep. With the
    // pivot in its corner, the box starts at the object's position.
    BoundingBox box = renderer.Bounds();
    ExpectNear(box.Min(), {1, 0.5f, 2});
    ExpectNear(box.Max(), {7, 0.5f, 4});
    ExpectNear(box.center, {4, 0.5f, 3});
    ExpectNear(box.size, {6, 0, 2});

    // A quarter turn about y swings the picture's width onto z.
    object.GetTransform().SetRotation(Quat::AxisAngle({0, 1, 0}, 90));
    box = renderer.Bounds();
    ExpectNear(box.size, {2, 0, 6});
    // The turn is about the pivot, so the width now runs from z = 2 down to -4 and the largest z
    // stays at the pivot.
    ExpectNear(box.Max(), {3, 0.5f, 2});
}

TEST(BoundsTest, ParentScaleCountsAndAMissingSpriteHasNoSize) {
    Stage stage(engine::RenderBackend::None);
    auto& parent = stage.world.CreateObject("Rig");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = stage.world.CreateObject("Mark", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& renderer = child.Add<SpriteRenderer>();
    EXPECT_EQ(renderer.Bounds().size, Vec3{});
    renderer.sprite = Sprite(Solid(100, 100, rendertest::kRed));
    // The parent's scale doubles the child's offset as well as its size.
    ExpectNear(renderer.Bounds().center, {2, 0, 0});
    ExpectNear(renderer.Bounds().size, {2, 0, 2});
}

TEST(BoundsTest, MeshBoundsBySphereAndQuad) {
    Stage stage(engine::RenderBackend::None);
    auto& ball = stage.world.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 5.5f, -3});
    ball.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    auto& sphere = ball.Add<MeshRenderer>();
    ExpectNear(sphere.Bounds().center, {0, 5.5f, -3});
    ExpectNear(sphere.Bounds().size, {0.8f, 0.8f, 0.8f});
    // A rolling ball keeps its box.
    ball.GetTransform().SetRotation(Quat::Euler(30, 60, 10));
    ExpectNear(sphere.Bounds().size, {0.8f, 0.8f, 0.8f});

    auto& tile = stage.world.CreateObject("Tile");
    tile.GetTransform().SetLocalScale({4, 1, 2});
    tile.GetTransform().SetRotation(Quat::AxisAngle({0, 1, 0}, 90));
    auto& quad = tile.Add<MeshRenderer>();
    quad.shape = MeshShape::Quad;
    // The x scale of 4 ends up along z after the quarter turn, and the 2 along x.
    ExpectNear(quad.Bounds().size, {2, 0, 4});
}

}  // namespace
