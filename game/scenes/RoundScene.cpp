#include "game/scenes/RoundScene.h"

#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletalPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Trail.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldPin.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Theme.h"
#include "game/gameplay/AimLine.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/CameraFitting.h"
#include "game/gameplay/CameraMotor.h"
#include "game/gameplay/CrossBar.h"
#include "game/gameplay/ExtraTimeandSalary.h"
#include "game/gameplay/FieldActors.h"
#include "game/gameplay/GateShuttle.h"
#include "game/gameplay/FieldActors.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/RemoteKick.h"
#include "game/gameplay/ShotOutcome.h"
#include "game/gameplay/StandIn.h"
#include "game/gameplay/TapArea.h"
#include "game/gameplay/Timer.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ScreensScene.h"
#include "game/screens/HomeUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/TutorialUI.h"
#include "game/widgets/TransitionAnimation.h"

namespace Tromlet {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using namespace Pitch;

namespace {

// The splash's palette: pitch green, navy and gold.
constexpr Color kGrass = Color::FromBytes(46, 160, 67);
constexpr Color kGrassDark = Color::FromBytes(38, 140, 58);
constexpr Color kNavy = Color::FromBytes(18, 32, 74);
constexpr Color kNavyGlass = Color::FromBytes(18, 32, 74, 215);
constexpr Color kGold = Color::FromBytes(255, 196, 46);
constexpr Color kWhite = Color::White();
constexpr Color kDim = Color::FromBytes(6, 12, 30, 150);

// Reference canvas of the screens.
constexpr Vec2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0}, kTopLeft{0, 1}, kTopRight{1, 1};

constexpr float kBallY = kGroundY + kBallRadius;
// The keeper's body stands this far behind the goal line, on a swing this long, so his sway of
// 17.9 degrees either way carries him about a metre towards each post.
constexpr float kKeeperLine = 0.15f;
constexpr float kKeeperSwing = 3.2f;
// The boards behind the goal line.
constexpr float kWallBehind = 2.4f;

std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length) {
    return std::make_shared<engine::AnimationClip>(name, length);
}

// A pitch design drawn in code, for when the design pictures are not there: mown stripes and
// the touchlines.
engine::Sprite StripedPitch(Color a, Color b) {
    const int w = 100, h = 100;
    auto picture = std::make_shared<engine::Picture>(w, h);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            Color c = (row / 25) % 2 == 0 ? a : b;
            if (column < 2 || column >= w - 2) c = kWhite;
            picture->SetPixelAt(column, row, engine::Rgba8::From(c));
        }
    return engine::Sprite(picture, 10);
}

engine::Sprite FieldDesign(engine::World& world, int index) {
    engine::Sprite sprite = Kit::OptionalSprite(world, "Field_" + std::to_string(index));
    if (sprite.Valid()) return sprite;
    return index == 0 ? StripedPitch(kGrass, kGrassDark) : StripedPitch(Color::FromBytes(28, 110, 70), Color::FromBytes(22, 94, 60));
}

// A flat sprite renderer of the design, scaled to one segment.
engine::SpriteRenderer& PitchPicture(SceneObject& parent, const engine::Sprite& design, const std::string& name) {
    SceneObject& object = Kit::Child(parent, name, {0, 0.001f, 0});
    Vec2 natural = design.WorldSize();
    // A hair longer than the segment, so no seam of background shows between two of them.
    object.GetTransform().SetLocalScale({kWidth / natural.x, 1, (kSegmentLength + 0.03f) / natural.y});
    auto& renderer = object.Add<engine::SpriteRenderer>();
    renderer.sprite = design;
    renderer.sortingOrder = -10;
    return renderer;
}

engine::BoxCollider& Box(SceneObject& object, Vec3 centre, Vec3 size, bool trigger = false) {
    auto& box = object.Add<engine::BoxCollider>();
    box.center = centre;
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

// Chalk on the turf: markings lie over the pitch design and under everything that stands on it.
constexpr int kMarkingOrder = -5;
constexpr float kLineWidth = 0.16f;

void OnTurf(SceneObject& object, int order) {
    if (auto* sprite = object.Get<engine::SpriteRenderer>()) sprite->sortingOrder = order;
    if (auto* quad = object.Get<engine::MeshRenderer>()) quad->sortingOrder = order;
}

// A straight line from touchline to touchline (the picture's chalk band is 12 of its 16 rows).
SceneObject& CrossLine(engine::World& world, SceneObject& parent, const std::string& name, Vec3 local) {
    SceneObject& line = Kit::FlatPicture(world, parent, name, "Marking_Line", {2 * kTouchline, kLineWidth * 16 / 12},
                                         Color{1, 1, 1, 0.9f}, local);
    OnTurf(line, kMarkingOrder);
    return line;
}

// One of the generator's marking pictures (100 pixels to the unit) at its own size; anchorTop
// puts the picture's top edge that far above the local position instead of its centre there.
SceneObject& Marking(engine::World& world, SceneObject& parent, const std::string& name, const std::string& address,
                     Vec3 local, float anchorTop = -1) {
    SceneObject& object = Kit::Child(parent, name, local);
    engine::Sprite sprite = Kit::OptionalSprite(world, address);
    if (!sprite.Valid()) return object;
    auto& renderer = object.Add<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = kMarkingOrder;
    if (anchorTop >= 0) object.GetTransform().SetLocalPosition(local + Vec3{0, 0, anchorTop - sprite.WorldSize().y / 2});
    return object;
}

// One layer of the goal's pictures, all drawn on one canvas 128 pixels to the unit whose centre
// lies 1.15 behind the goal line.
SceneObject& GoalLayer(engine::World& world, SceneObject& gate, const std::string& name, const std::string& address,
                       int order, Color standIn = Color::Clear()) {
    SceneObject& layer = Kit::FlatPicture(world, gate, name, address, {4.5f, 3.2f}, standIn, {0, 0.01f, 1.15f});
    OnTurf(layer, order);
    return layer;
}

// Keeps the ball's shadow on the grass, a little down and to the right of the ball however the
// ball turns (a plain child would swing round with the ball's roll).
class GroundShadow : public engine::Component {
public:
    Vec3 offset{0.1f, 0, -0.1f};

protected:
    void OnAfterFrame() override {
        engine::SceneObject* parent = Owner().Parent();
        if (!parent) return;
        Vec3 at = parent->GetTransform().Position() + offset;
        GetTransform().SetPosition({at.x, kGroundY + 0.004f, at.z});
        GetTransform().SetRotation(engine::Quat{});
    }
};

// --- world ---------------------------------------------------------------------------------

void BuildCameraRig(engine::World& world, SceneObject& rig) {
    rig.GetTransform().SetPosition({kCentreX, kRigHeight, 0});
    auto& motor = rig.Add<CameraMotor>();
    motor.CamPos = rig.GetTransform().Position();
    // The segments' sensors feel this box: it reaches from the bottom of the view far up the
    // pitch, so only a segment wholly behind the camera counts as free to move ahead.
    auto& body = rig.Add<engine::RigidBody>();
    body.isKinematic = true;
    body.useGravity = false;
    Box(rig, {0, 0, 25}, {2, 2, 68});

    SceneObject& main = Kit::Child(rig, "MainCamera");
    auto& camera = main.Add<engine::Camera>();
    camera.isMain = true;
    camera.backgroundColor = kGrassDark;
    camera.cullingMask = ~(1u << kEffectsLayer);
    main.Add<CameraHandler>().sceneWidth = kWidth;

    SceneObject& ui = Kit::Child(rig, "InterfaceCamera");
    auto& interface = ui.Add<engine::Camera>();
    interface.depth = 1;
    interface.clearBackground = false;
    interface.cullingMask = 1u << kEffectsLayer;
    // Fitted like the main camera every frame, so the effects stay on the pitch at any screen
    // size; the game screen also matches the sizes once after login.
    ui.Add<CameraHandler>().sceneWidth = kWidth;
    auto& fit = ui.Add<CameraUI>();
    fit.MainCamera = &camera;
    fit.cameraUI = &interface;

    // The start marks ride with the rig, which never moves back: a new round starts in view.
    Kit::Child(rig, "BallDefaultPos", {0, kBallY - kRigHeight, kBallRestZ});
    Kit::Child(rig, "GoalGateDefaultPos", {0, kGroundY - kRigHeight, kGateRestZ});
    Kit::Child(rig, "BallPos", {0, kBallY - kRigHeight, kBallRestZ});
    // A round starts as a kick-off: the ball on the centre spot, the goal on its line ahead.
    SceneObject& second = Kit::Child(rig, "SecondLine", {0, kGroundY + 0.002f - kRigHeight, 0});
    CrossLine(world, second, "GoalLine", {0, 0, kGateRestZ});
    CrossLine(world, second, "Halfway", {0, 0, kBallRestZ});
    Marking(world, second, "CentreCircle", "Marking_CentreCircle", {0, 0, kBallRestZ});
}

void BuildPitch(engine::World& world, SceneObject& pitch) {
    engine::Sprite design = FieldDesign(world, 0);
    for (int k = 0; k < 5; ++k) {
        float centreZ = -5.0f + k * kSegmentLength;
        SceneObject& segment = Kit::Child(pitch, "Field_" + std::to_string(k), {kCentreX, kGroundY, centreZ});
        PitchPicture(segment, design, "Design");
        SceneObject& ground = Kit::Child(segment, "Ground");
        Box(ground, {0, -0.5f, 0}, {kWidth + 1, 1, kSegmentLength}).material = {0.3f, 0.1f};
        ground.Add<FieldManager>().Field = &segment;
        // Touchline walls keep the ball on the pitch; they are felt, not seen.
        SceneObject& walls = Kit::Child(segment, "Walls");
        Box(walls, {-kTouchline - 0.2f, 1.5f, 0}, {0.4f, 3, kSegmentLength}).material = {0.1f, 0.6f};
        Box(walls, {kTouchline + 0.2f, 1.5f, 0}, {0.4f, 3, kSegmentLength}).material = {0.1f, 0.6f};
        SceneObject& sensor = Kit::Child(segment, "CameraSensor", {0, kRigHeight - kGroundY, 0});
        Box(sensor, {}, {kWidth, 2, kSegmentLength}, true);
        sensor.Add<FieldDetect>();
        // A goal line wherever a goal comes to stand on this segment. Five segments are eight goal
        // steps long, so a recycled segment's lines land on the goal's places again.
        SceneObject& lines = Kit::Child(segment, "FirstLine", {0, 0.002f, 0});
        float low = centreZ - kSegmentLength / 2, high = centreZ + kSegmentLength / 2;
        for (int step = -2; step < 8; ++step) {
            float z = kGateRestZ + step * GoalEffect::kGateStep;
            if (z >= low && z < high) CrossLine(world, lines, "GoalLine" + std::to_string(step), {0, 0, z - centreZ});
        }
    }
    // Behind the goal: moved up the pitch with the gate, so it also carries the markings of the
    // goal's end, centred on the pitch while the goal itself moves across: the penalty area in
    // front of the goal line, and the centre circle on the line the last goal stood on, where the
    // ball starts its next attempt.
    const float wallBehind = kWallBehind;
    SceneObject& wall = Kit::Child(pitch, "Wall", {kCentreX, kGroundY, kGateRestZ + wallBehind});
    Box(wall, {0, 1.5f, 0}, {kWidth, 3, 0.4f}).material = {0.1f, 0.5f};
    // The wall is the advertising boards behind the goal line, drawn where the ball meets them.
    OnTurf(Kit::FlatPicture(world, wall, "Boards", "Boards", {kWidth, 0.6f}, kNavy, {0, 0.006f, 0}), 0);
    Marking(world, wall, "PenaltyArea", "Marking_PenaltyArea", {0, 0.003f, -wallBehind}, 0.02f);
    Marking(world, wall, "CentreCircle", "Marking_CentreCircle", {0, 0.003f, -wallBehind - GoalEffect::kGateStep});
}

void BuildBall(engine::World& world, SceneObject& root) {
    SceneObject& ball = Kit::Child(root, "Ball");
    ball.GetTransform().SetPosition({kCentreX, kBallY, kBallRestZ});
    ball.GetTransform().SetLocalScale({kBallRadius * 2, kBallRadius * 2, kBallRadius * 2});
    auto& body = ball.Add<engine::RigidBody>();
    body.mass = 0.45f;
    // A dribble rolls about two metres; a shot crosses the goal's eight in about a quarter second.
    body.linearDamping = 1.2f;
    body.angularDamping = 0.8f;
    body.continuousRadius = kBallRadius;
    auto& sphere = ball.Add<engine::SphereCollider>();
    sphere.radius = 0.5f;  // scaled by the ball's 0.7
    sphere.material = {0.3f, 0.55f};
    auto& mesh = ball.Add<engine::MeshRenderer>();
    mesh.shape = engine::MeshShape::Sphere;
    mesh.material.picture = Kit::OptionalPicture(world, "Ball_0");
    mesh.sortingOrder = 5;
    if (auto shadow = Kit::OptionalSprite(world, "BallShadow"); shadow.Valid()) {
        SceneObject& s = Kit::Child(ball, "Shadow");
        // The picture's 1.28 units, under the ball's scale, to a little more than the ball.
        float size = kBallRadius * 2.3f / (shadow.WorldSize().x * kBallRadius * 2);
        s.GetTransform().SetLocalScale({size, 1, size});
        auto& renderer = s.Add<engine::SpriteRenderer>();
        renderer.sprite = shadow;
        renderer.sortingOrder = -3;
        s.Add<GroundShadow>().offset = {kBallRadius * 0.3f, 0, -kBallRadius * 0.3f};
    }

    SceneObject& trail = Kit::Child(root, "BallTrail");
    trail.GetTransform().SetPosition(ball.GetTransform().Position());
    const Color colours[5] = {kWhite, kGold, Color::FromBytes(80, 170, 255), Color::FromBytes(255, 80, 90),
                              Color::FromBytes(170, 90, 255)};
    for (int k = 0; k < 5; ++k) {
        SceneObject& t = Kit::Child(trail, "Trail_" + std::to_string(k));
        auto& ribbon = t.Add<engine::Trail>();
        ribbon.time = 0.35f;
        ribbon.width = kBallRadius * 1.6f;
        ribbon.endWidth = 0.05f;
        ribbon.color = {colours[k].r, colours[k].g, colours[k].b, 0.75f};
        ribbon.endColor = {colours[k].r, colours[k].g, colours[k].b, 0};
        ribbon.picture = Kit::OptionalPicture(world, "Trail_" + std::to_string(k));
        ribbon.sortingOrder = 4;
        t.SetActive(k == 0);
    }
    auto& follower = ball.Add<Ball>();
    follower.ball = &ball;
    follower.trail = &trail;
    follower.ballRigid = &body;
}

void AddEffect(SceneObject& object) { object.SetLayer(kEffectsLayer); }

void BuildGoalGate(engine::World& world, SceneObject& gate) {
    gate.GetTransform().SetPosition({kCentreX, kGroundY, kGateRestZ});
    const float h = kMouthHalfWidth, d = kGoalDepth;
    // The goal's layers, from the grass up: its shadow and ground bars, the back netting, the
    // keeper, (the ball), the side and roof netting, the frame. So a ball in the goal shows
    // behind the posts and the crossbar, in front of the back of the net.
    Marking(world, gate, "GoalArea", "Marking_GoalArea", {0, 0.003f, 0}, 0.02f);
    GoalLayer(world, gate, "Base", "GoalBase", -4);
    SceneObject& webWall = GoalLayer(world, gate, "WebWall", "GoalNetBack", 2, Color{1, 1, 1, 0.3f});
    SceneObject& net = GoalLayer(world, gate, "Net", "GoalNet", 6, Color{1, 1, 1, 0.35f});
    SceneObject& frame = GoalLayer(world, gate, "Frame", "GoalFrame", 7, Color{1, 1, 1, 0.6f});
    if (auto* quad = frame.Get<engine::MeshRenderer>()) quad->material.color = {1, 1, 1, 0.2f};

    // The goal-mouth bar: the two ends of the mouth, where a shot clips the frame on its way in.
    SceneObject& bar = Kit::Child(gate, "CrossBar");
    Box(bar, {-h, 0.75f, 0}, {0.3f, 1.5f, 0.3f}).material = {0.2f, 0.7f};
    Box(bar, {h, 0.75f, 0}, {0.3f, 1.5f, 0.3f}).material = {0.2f, 0.7f};
    bar.Add<CrossBar>();
    SceneObject& sides = Kit::Child(gate, "FrameSides");
    Box(sides, {-h, 0.75f, d / 2}, {0.15f, 1.5f, d}).material = {0.2f, 0.3f};
    Box(sides, {h, 0.75f, d / 2}, {0.15f, 1.5f, d}).material = {0.2f, 0.3f};
    Box(sides, {0, 0.75f, d}, {2 * h + 0.15f, 1.5f, 0.15f}).material = {0.2f, 0.1f};
    sides.Add<CrossbarSound>();

    SceneObject& mouth = Kit::Child(gate, "Mouth");
    Box(mouth, {0, 0.75f, (0.25f + d - 0.05f) / 2}, {2 * h - 0.4f, 1.5f, d - 0.3f}, true);
    auto& effect = mouth.Add<GoalEffect>();
    // The band stays narrow enough that the goal and its goal area always stand inside the
    // penalty area, which is centred on the pitch.
    effect.size = {3, 0, 0};
    effect.GoalGate = &gate;
    effect.crossBar = bar.Get<CrossBar>();
    effect.Web = net.Get<engine::SpriteRenderer>();

    effect.WebWall = &webWall;
    // While the ball is in, the back netting bulges and a ring flashes over it.
    SceneObject& bounce = Kit::Child(gate, "BounceEffect");
    GoalLayer(world, bounce, "Bulge", "GoalNetBulge", 2);
    SceneObject& flash = Kit::FlatPicture(world, bounce, "Flash", "BounceEffect", {2.6f, 1.6f}, Color{1, 1, 1, 0.4f},
                                          {0, 0.05f, 0.75f});
    AddEffect(flash);
    effect.BounceEffect = &bounce;

    SceneObject& stars = Kit::Child(gate, "GoalStar", {0, 0.1f, 0.7f});
    AddEffect(stars);
    auto& particles = stars.Add<engine::ParticleSystem>();
    particles.playOnStart = false;
    particles.looping = false;
    particles.duration = 0.6f;
    particles.rate = 0;
    particles.bursts = {{0, 28}};
    particles.lifetime = 0.9f;
    particles.lifetimeVariation = 0.3f;
    particles.speed = 5;
    particles.speedVariation = 0.5f;
    particles.size = 0.55f;
    particles.endSize = 0.1f;
    particles.startColor = kGold;
    particles.endColor = {1, 1, 1, 0};
    particles.spinDegrees = 240;
    particles.picture = Kit::OptionalPicture(world, "StarBurst");
    effect.GoalStar = &particles;

    // The keeper stands on the goal line, his feet on it and his gloves up under the crossbar,
    // and sways from post to post: his sway turns a swing whose pivot lies behind the goal, so
    // his body swings across the mouth. His body is solid: a shot at him is saved.
    SceneObject& keeperRoot = Kit::Child(gate, "GoalKeeper", {0, 0, 0.57f});
    SceneObject& swing = Kit::Child(gate, "KeeperSwing", {0, 0, kKeeperLine + kKeeperSwing});
    SceneObject& keeper = Kit::Child(swing, "Body", {0, 0, -kKeeperSwing});
    OnTurf(Kit::FlatPicture(world, keeper, "Picture", "Keeper", {1.6f, 1.0f}, kNavy, {0, 0.04f, 0.3f}), 3);
    Box(keeper, {0, 0.8f, 0}, {1.0f, 1.6f, 0.4f}).material = {0.2f, 0.45f};
    keeper.Add<KeeperBody>();
    auto& sway = keeperRoot.Add<::GoalKeeper>();
    sway.GoalKepperObj = &swing;
    sway.speed = 30;
    // The save's flash at his gloves.
    SceneObject& gloves = Kit::Child(keeper, "SaveBurst", {0, 0.1f, 0.2f});
    AddEffect(gloves);
    auto& burst = gloves.Add<engine::ParticleSystem>();
    burst.playOnStart = false;
    burst.looping = false;
    burst.duration = 0.4f;
    burst.rate = 0;
    burst.bursts = {{0, 18}};
    burst.lifetime = 0.5f;
    burst.lifetimeVariation = 0.2f;
    burst.speed = 4;
    burst.speedVariation = 0.5f;
    burst.size = 0.4f;
    burst.endSize = 0.05f;
    burst.startColor = Color::FromBytes(140, 240, 225);
    burst.endColor = {1, 1, 1, 0};
    burst.spinDegrees = 180;
    burst.picture = Kit::OptionalPicture(world, "StarBurst");

    SceneObject& focus = Kit::Child(gate, "Focus", {0, 0.06f, 0.7f});
    AddEffect(focus);
    SceneObject& glow = Kit::FlatPicture(world, focus, "Image", "StarBurst", {3.4f, 3.4f}, Color{1, 0.85f, 0.3f, 0.35f});
    AddEffect(glow);
    glow.SetActive(false);
    auto& spin = focus.Add<engine::SkeletalPlayer>();
    auto spinning = Clip("Spinning", 1.0f);
    spinning->AddActive("Image", {{0, true}, {1.0f, false}});
    spinning->AddRotation("Image", {{0, {0, 0, 0}}, {1.0f, {0, 270, 0}}});
    spinning->AddScale("Image", {{0, {0.3f, 1, 0.3f}}, {0.25f, {1, 1, 1}}, {1.0f, {0.8f, 1, 0.8f}}});
    spin.AddAnimation(spinning);
    effect.Focus = &spin;
}

void BuildTapMarker(engine::World& world, SceneObject& root) {
    auto& tap = root.Add<TapArea>();
    SceneObject& marker = Kit::FlatPicture(world, root, "Marker", "TapMarker", {1.2f, 1.2f}, Color{1, 1, 1, 0.5f});
    if (auto* s = marker.Get<engine::SpriteRenderer>()) s->sortingOrder = 8;
    auto& player = root.Add<engine::SkeletalPlayer>();
    auto bouncing = Clip("Bouncing", 0.45f);
    Vec3 scale = marker.GetTransform().LocalScale();
    bouncing->AddScale("Marker", {{0, scale * 0.5f}, {0.12f, scale * 1.1f}, {0.45f, scale}});
    bouncing->AddAlpha("Marker", {{0, 1}, {0.3f, 0.9f}, {0.45f, 0}});
    player.AddAnimation(bouncing);
    if (auto* s = marker.Get<engine::SpriteRenderer>()) s->color.a = 0;
    if (auto* q = marker.Get<engine::MeshRenderer>()) q->material.color.a = 0;
    tap.Tap = &player;

    // The aim: on the turf under the ball, over the markings and the goal's base.
    auto& aim = root.Add<AimLine>();
    aim.Tap = &tap;
    aim.BallRadius = kBallRadius;
    aim.TapMarker = &marker;
    auto piece = [&](const char* name, const char* address, Vec2 size, int order) -> SceneObject* {
        SceneObject& object = Kit::FlatPicture(world, root, name, address, size, Color::Clear());
        OnTurf(object, order);
        object.SetActive(false);
        return &object;
    };
    aim.Line = piece("AimLine", "AimLine", {aim.LineWidth, 1}, 1);
    aim.End = piece("AimEnd", "AimEnd", {2 * kBallRadius, 2 * kBallRadius}, 1);
    aim.Ring = piece("AimRing", "TapMarker", {0.9f, 0.9f}, 8);
}

// --- screens -------------------------------------------------------------------------------

SceneObject& ScreenCanvas(SceneObject& root, int order) {
    root.Add<engine::Canvas>().SetSortOrder(order);
    return root;
}

SceneObject& Stretched(SceneObject& parent, const std::string& name, Color color = Color::Clear()) {
    SceneObject& object = parent.GetScene().Create(name, &parent);
    object.Add<engine::LayoutRect>().Stretch();
    if (color.a > 0) {
        auto& image = object.Add<engine::UiImage>();
        image.color = color;
    }
    return object;
}

void BuildRoundHud(engine::World& world, SceneObject& root) {
    ScreenCanvas(root, 10);
    SceneObject& hud = Stretched(root, "GameUI");
    auto& timer = hud.Add<Timer>();
    timer.White = kWhite;
    timer.Red = Color::FromBytes(255, 64, 64);

    engine::UiImage& panel = Kit::Image(world, hud, "TimerObj", "TimerPanel", kNavyGlass, kTop, {0, -120}, {330, 170});
    timer.TimerObj = &panel.Owner();
    // Right of the panel's clock face, small enough that the digits stay inside the pill's rim.
    timer.timer = &Kit::Display(Kit::Text(panel.Owner(), "Time", "10", 80, kWhite, kCentre, {40, 4}, {200, 110}));
    engine::UiImage& timeUp = Kit::Image(world, hud, "TimeUpObj", "Text_TimeUp", kWhite, kTop, {0, -330}, {560, 170});
    if (!timeUp.sprite.Valid()) Kit::Display(Kit::Text(timeUp.Owner(), "Text", "TIME UP", 110, kGold, kCentre, {}, {600, 180}));
    timer.TimeUpObj = &timeUp.Owner();
    timeUp.Owner().SetActive(false);

    // The dollars sit on the coin-and-pill tag (its coin is part of the picture), clear of the
    // boards along the touchline.
    engine::UiImage& money = Kit::Image(world, hud, "SalaryPanel", "PriceTag", kWhite, kTopLeft, {240, -90}, {320, 130});
    timer.Salary = &Kit::Display(Kit::Text(money.Owner(), "Salary", "0", 64, kGold, kCentre, {40, 0}, {220, 90}));
    engine::UiImage& goals = Kit::Image(world, hud, "GoalsPanel", "", kNavyGlass, kTopLeft, {240, -210}, {300, 80});
    timer.GoalScored = &Kit::Display(Kit::Text(goals.Owner(), "GoalScored", "GOALS 0", 48, kWhite, kCentre, {}, {290, 76}));

    timer.Pause = &Kit::Button(world, hud, "Pause", "Button_Pause", kNavyGlass, kTopRight, {-110, -110}, {150, 150}, {},
                               "II", 64);
    engine::Button& resume = Kit::Button(world, hud, "Resume", "", kDim, kCentre, {}, {1080, 1920});
    resume.Owner().Get<engine::LayoutRect>()->Stretch();
    Kit::Image(world, resume.Owner(), "Icon", "Button_Resume", kGold, kCentre, {0, 40}, {300, 300});
    Kit::Display(Kit::Text(resume.Owner(), "Paused", Kit::Phrase("Round/Paused", "PAUSED"), 84, kWhite, kCentre, {0, -220}, {700, 120}));
    timer.Resume = &resume;
    resume.Owner().SetActive(false);
}

// The celebration over the pitch, on the camera-space canvas of the interface camera: the five
// banners and the "+N" popup pinned over the goal.
void BuildGoalCelebration(engine::World& world, SceneObject& root) {
    root.Add<engine::Canvas>().SetSortOrder(5);
    SceneObject& banners = Stretched(root, "GoalType");
    const char* names[5] = {"Banner_Goal", "Banner_LongGoal", "Banner_Crossbar", "Banner_LongCrossbar", "Banner_Dribble"};
    const char* words[5] = {"GOAL!", "LONG SHOT!", "CROSSBAR!", "LONG CROSSBAR!", "DRIBBLE GOAL!"};
    for (int k = 0; k < 5; ++k) {
        SceneObject& banner = banners.GetScene().Create(names[k], &banners);
        Kit::Rect(banner, kCentre, {0, 60}, {900, 300});
        engine::UiImage& image = Kit::Image(world, banner, "Image", names[k], Color::Clear(), kCentre, {}, {900, 300});
        if (!image.sprite.Valid()) Kit::Display(Kit::Text(image.Owner(), "Text", words[k], 120, kGold, kCentre, {}, {900, 280}));
        image.Owner().SetActive(false);
        auto& player = banner.Add<engine::SkeletalPlayer>();
        auto clip = Clip("animtion0", 1.3f);
        clip->AddActive("Image", {{0, true}, {1.3f, false}});
        clip->AddScale("Image", {{0, {0.2f, 0.2f, 1}}, {0.18f, {1.15f, 1.15f, 1}}, {0.3f, {1, 1, 1}}, {1.1f, {1, 1, 1}},
                                 {1.3f, {0.7f, 0.7f, 1}}});
        player.AddAnimation(clip);
    }
    // What became of a shot that did not score.
    SceneObject& outcomes = Stretched(root, "ShotType");
    const char* outcomeNames[2] = {"Banner_Saved", "Banner_Miss"};
    const char* outcomeWords[2] = {"SAVED!", "MISS"};
    for (int k = 0; k < 2; ++k) {
        SceneObject& banner = outcomes.GetScene().Create(outcomeNames[k], &outcomes);
        Kit::Rect(banner, kCentre, {0, 60}, {900, 300});
        engine::UiImage& image =
            Kit::Image(world, banner, "Image", outcomeNames[k], Color::Clear(), kCentre, {}, {900, 300});
        if (!image.sprite.Valid())
            Kit::Text(image.Owner(), "Text", outcomeWords[k], 120, kWhite, kCentre, {}, {900, 280});
        image.Owner().SetActive(false);
        auto& player = banner.Add<engine::SkeletalPlayer>();
        auto clip = Clip("animtion0", 1.0f);
        clip->AddActive("Image", {{0, true}, {1.0f, false}});
        clip->AddScale("Image", {{0, {0.3f, 0.3f, 1}}, {0.15f, {1.1f, 1.1f, 1}}, {0.25f, {1, 1, 1}}, {0.85f, {1, 1, 1}},
                                 {1.0f, {0.8f, 0.8f, 1}}});
        player.AddAnimation(clip);
    }

    SceneObject& pin = root.GetScene().Create("DollarPin", &root);
    Kit::Rect(pin, kCentre, {}, {360, 160});
    pin.Add<engine::WorldPin>().offset = {0, 0, 2.0f};
    SceneObject& popup = pin.GetScene().Create("DollarPopup", &pin);
    Kit::Rect(popup, kCentre, {}, {340, 150});
    Kit::Image(world, popup, "Badge", "PlusBadge", kGold, kCentre, {}, {320, 140});
    Kit::Display(Kit::Text(popup, "DollarPopupText", "+0", 84, kNavy, kCentre, {}, {300, 130}));
    popup.SetActive(false);
    auto& slide = pin.Add<TransitionAnimation>();
    slide.Type = TransitionAnimation::Direction::Up;
    slide.Distance = 120;
    slide.Duration = 0.6f;
    slide.Rect = popup.Get<engine::LayoutRect>();
}

std::shared_ptr<engine::AnimationClip> ShowClip(const std::string& name, bool shown) {
    auto clip = Clip(name, shown ? 0.25f : 0.0f);
    clip->AddActive("Panel", {{0, shown}});
    if (shown) clip->AddScale("Panel", {{0, {0.7f, 0.7f, 1}}, {0.18f, {1.05f, 1.05f, 1}}, {0.25f, {1, 1, 1}}});
    return clip;
}

void BuildResultScreen(engine::World& world, SceneObject& root) {
    ScreenCanvas(root, 20);
    SceneObject& result = Stretched(root, "Result");
    auto& screen = result.Add<ExtraTimeandSalary>();
    // The time-up panel: "Event" 1 brings it in, 0 takes it away.
    auto& anim = result.Add<engine::Animator>();
    anim.AddInteger("Event", 0);
    anim.AddBool("Close", false);
    anim.AddState("Normal", ShowClip("Normal", false));
    anim.AddState("TimeUp", ShowClip("TimeUp", true));
    anim.SetDefaultState("Normal");
    anim.AddAnyStateTransition("TimeUp").WhenInt("Event", engine::IntTest::Equals, 1);
    anim.AddAnyStateTransition("Normal").WhenInt("Event", engine::IntTest::Equals, 0);

    SceneObject& panel = Stretched(result, "Panel", kDim);
    panel.SetActive(false);
    // The card from top to bottom: the title, the best round, the goals and the dollars, then one
    // place for the extra-time offer (later the next shop item, which takes no tap), then the
    // double-dollars offer, then Home and Retry. No button appears where another was a moment
    // before, so a late tap on the lapsed offer lands on nothing.
    engine::UiImage& card = Kit::Image(world, panel, "Card", "ResultPanel", kNavyGlass, kCentre, {0, -150}, {900, 1380});
    card.preserveAspect = false;
    SceneObject& c = card.Owner();
    engine::UiImage& goodJob = Kit::Image(world, c, "GoodJob", "Text_GoodJob", Color::Clear(), kCentre, {0, 550}, {700, 190});
    if (!goodJob.sprite.Valid()) Kit::Display(Kit::Text(goodJob.Owner(), "Text", "GOOD JOB", 110, kGold, kCentre, {}, {700, 180}));
    engine::UiImage& wellDone = Kit::Image(world, c, "WellDone", "Text_WellDone", Color::Clear(), kCentre, {0, 550}, {700, 190});
    if (!wellDone.sprite.Valid()) Kit::Display(Kit::Text(wellDone.Owner(), "Text", "WELL DONE", 110, kGold, kCentre, {}, {700, 180}));
    wellDone.Owner().SetActive(false);
    screen.GoodJob = &goodJob;
    screen.WellDone = &wellDone;
    engine::Label& niceTry = Kit::Display(Kit::Text(c, "NiceTry", Kit::Phrase("Result/NiceTry", "NICE TRY!"), 110, kGold, kCentre,
                                       {0, 550}, {760, 180}));
    niceTry.Owner().SetActive(false);
    screen.NiceTry = &niceTry.Owner();

    screen.BestText = &Kit::Display(Kit::Text(c, "BestText", "BEST 0", 60, kNavy, kCentre, {0, 420}, {700, 80}));
    engine::Label& newBest = Kit::Display(Kit::Text(c, "NewBest", Kit::Phrase("Result/NewBest", "NEW BEST!"), 84, Theme::kAlert, kCentre,
                                       {0, 420}, {700, 100}));
    {
        auto& pop = newBest.Owner().Add<engine::SkeletalPlayer>();
        auto clip = Clip("animtion0", 0.6f);
        clip->AddScale("", {{0, {0.3f, 0.3f, 1}}, {0.2f, {1.3f, 1.3f, 1}}, {0.35f, {0.95f, 0.95f, 1}}, {0.6f, {1, 1, 1}}});
        pop.AddAnimation(clip);
    }
    newBest.Owner().SetActive(false);
    screen.BestText->Owner().SetActive(false);
    screen.NewBest = &newBest.Owner();

    // The rows sit on a light band inside the navy card, in navy type.
    engine::UiImage& rows = Kit::Image(world, c, "Rows", "", Color::FromBytes(236, 241, 250), kCentre, {0, 235}, {780, 250});
    SceneObject& r = rows.Owner();
    Kit::Image(world, r, "GoalIcon", "Icon_Goal", kWhite, kCentre, {-300, 60}, {100, 100});
    Kit::Text(r, "GoalsCaption", Kit::Phrase("Result/Goals", "GOALS"), 56, kNavy, kCentre, {-60, 60}, {320, 90});
    screen.ScoreText = &Kit::Display(Kit::Text(r, "ScoreText", "0", 90, kNavy, kCentre, {260, 60}, {240, 110}));
    Kit::Image(world, r, "CoinIcon", "Icon_TromletCoin", kGold, kCentre, {-300, -60}, {100, 100});
    Kit::Text(r, "SalaryCaption", Kit::Phrase("Result/Salary", "DOLLARS"), 56, kNavy, kCentre, {-60, -60}, {320, 90});
    screen.SalaryText = &Kit::Display(Kit::Text(r, "SalaryText", "0", 90, Theme::kGoldDeep, kCentre, {260, -60}, {240, 110}));

    screen.ExtraTime = &Kit::Button(world, c, "ExtraTime", "Button_ExtraTime", Theme::kButtonOrange, kCentre,
                                    {0, 10}, {600, 190}, "Result/ExtraTime", "EXTRA TIME", 54);
    // The offer's seconds under its button, with what they count down to.
    Kit::Text(screen.ExtraTime->Owner(), "TimeCaption", Kit::Phrase("Result/OfferEnds", "Offer ends in"), 44, kNavy,
              kCentre, {-60, -150}, {420, 80});
    screen.TimeText = &Kit::Display(Kit::Text(screen.ExtraTime->Owner(), "TimeText", "3", 84, Theme::kCountdown, kCentre, {190, -150}, {120, 100}));
    screen.NextItemText = &Kit::Text(c, "NextItemText", "", 48, kNavy, kCentre, {0, 10}, {800, 150});
    screen.NextItemText->Owner().SetActive(false);
    screen.ExtraSalary = &Kit::Button(world, c, "ExtraSalary", "Button_ExtraSalary", Theme::kButtonGreen,
                                      kCentre, {0, -250}, {600, 190}, "Result/ExtraSalary", "DOUBLE DOLLARS", 42);
    screen.ExtraSalary->Owner().SetActive(false);
    // The offer buttons carry their icon on the left; the caption takes the rest.
    for (engine::Button* offer : {screen.ExtraTime.Get(), screen.ExtraSalary.Get()})
        offer->Owner().Find("Caption")->Get<engine::LayoutRect>()->SetOffsetMin({160, 0});
    screen.Home = &Kit::Button(world, c, "Home", "Button_Home", kNavy, kCentre, {-200, -440}, {170, 170});
    Kit::Text(screen.Home->Owner(), "Caption", Kit::Phrase("Result/Home", "HOME"), 44, kNavy, kBottom, {0, -35}, {260, 60});
    screen.Retry = &Kit::Button(world, c, "Retry", "Button_Retry", Color::FromBytes(40, 170, 80), kCentre, {200, -440},
                                {170, 170});
    Kit::Text(screen.Retry->Owner(), "Caption", Kit::Phrase("Result/Retry", "RETRY"), 44, kNavy, kBottom, {0, -35},
              {260, 60});

    // The rate-us prompt, over the result.
    SceneObject& rate = Stretched(root, "RateUs");
    auto& prompt = rate.Add<RateUsPopup>();
    auto& rateAnim = rate.Add<engine::Animator>();
    rateAnim.AddInteger("Event", -1);
    rateAnim.AddState("Hidden", ShowClip("Hidden", false));
    rateAnim.AddState("Initial", ShowClip("Initial", false));
    rateAnim.AddState("Shown", ShowClip("Shown", true));
    rateAnim.SetDefaultState("Hidden");
    rateAnim.AddAnyStateTransition("Shown").WhenInt("Event", engine::IntTest::Equals, 1);
    rateAnim.AddAnyStateTransition("Hidden").WhenInt("Event", engine::IntTest::Equals, -1);
    rateAnim.AddAnyStateTransition("Initial").WhenInt("Event", engine::IntTest::Equals, 0);
    prompt.RateUs = &rateAnim;
    SceneObject& ratePanel = Stretched(rate, "Panel", kDim);
    ratePanel.SetActive(false);
    engine::UiImage& rateCard = Kit::Image(world, ratePanel, "Card", "RateUsPanel", kNavy, kCentre, {0, 40}, {820, 760});
    SceneObject& rc = rateCard.Owner();
    Kit::Display(Kit::Text(rc, "Title", Kit::Phrase("RateUs/Title", "Enjoying Kickvane?"), 64, kWhite, kCentre, {0, 250}, {740, 110}));
    for (int s = 0; s < 5; ++s)
        Kit::Image(world, rc, "Star" + std::to_string(s), "RateUsStar", kGold, kCentre, {-280.0f + 140 * s, 90}, {120, 120});
    Kit::Text(rc, "Question", Kit::Phrase("RateUs/Question", "Rate us on the store!"), 48, kNavy, kCentre, {0, -50},
              {740, 100});
    prompt.Yes = &Kit::Button(world, rc, "Yes", "Button_RateYes", Theme::kButtonGreen, kCentre, {170, -240},
                              {300, 140}, "RateUs/Yes", "RATE", 52);
    // The button's picture carries a star on its left: the caption sits to the right of it.
    prompt.Yes->Owner().Find("Caption")->Get<engine::LayoutRect>()->SetOffsetMin({70, 0});
    prompt.No = &Kit::Button(world, rc, "No", "Button_RateLater", Theme::kButtonGrey, kCentre, {-170, -240},
                             {300, 140}, "RateUs/Later", "LATER", 52);
    screen.rateUsPopup = &prompt;
}

void BuildHomeScreen(engine::World& world, SceneObject& root) {
    ScreenCanvas(root, 10);
    SceneObject& line = Stretched(root, "LineUI");
    Kit::Image(world, line, "Shade", "", Color::FromBytes(10, 20, 50, 90), kCentre, {}, {1080, 1920})
        .Owner().Get<engine::LayoutRect>()->Stretch();
    SceneObject& panels = Stretched(root, "HomeUI");
    auto& home = panels.Add<HomeUI>();
    home.homeUI = &panels;
    home.LineUI = &line;
    engine::UiImage& title = Kit::Image(world, panels, "Title", "HomeTitle", Color::Clear(), kTop, {0, -300}, {900, 300});
    if (!title.sprite.Valid()) Kit::Display(Kit::Text(title.Owner(), "Text", "KICKVANE", 150, kGold, kCentre, {}, {900, 260}));

    engine::UiImage& stats = Kit::Image(world, panels, "Stats", "StatsPanel", kNavyGlass, kCentre, {0, 150}, {860, 830});
    stats.preserveAspect = false;
    struct Row {
        const char* name;
        const char* icon;
        const char* key;
        const char* fallback;
        engine::Ref<engine::Label> HomeUI::*label;
    };
    const Row rows[8] = {
        {"BestRound", "RateUsStar", "Home/BestRound", "Best round", &HomeUI::BestRound},
        {"Salary", "Icon_TromletCoin", "Home/Salary", "Dollars", &HomeUI::Salary},
        {"TotalGoals", "Icon_Trophy", "Home/TotalGoals", "Total goals", &HomeUI::TotalGoals},
        {"Goal", "Icon_Goal", "Home/Goal", "Goals", &HomeUI::Goal},
        {"LongShootGoal", "Icon_LongShot", "Home/LongShot", "Long shots", &HomeUI::LongShootGoal},
        {"CrossbarGoal", "Icon_Crossbar", "Home/Crossbar", "Crossbar", &HomeUI::CrossbarGoal},
        {"LongCrossbarGoal", "Icon_LongCrossbar", "Home/LongCrossbar", "Long crossbar", &HomeUI::LongCrossbarGoal},
        {"DribbleGoal", "Icon_Dribble", "Home/Dribble", "Dribble goals", &HomeUI::DribbleGoal},
    };
    for (int r = 0; r < 8; ++r) {
        float y = 322 - r * 85.0f;
        SceneObject& s = stats.Owner();
        // A faint band under every other row, centred on it.
        if (r % 2 == 0)
            Kit::Image(world, s, std::string(rows[r].name) + "Band", "", Color::FromBytes(255, 255, 255, 20), kCentre,
                       {0, y}, {740, 78});
        Kit::Image(world, s, std::string(rows[r].name) + "Icon", rows[r].icon, kGold, kCentre, {-320, y}, {70, 70});
        Kit::Text(s, std::string(rows[r].name) + "Caption", Kit::Phrase(rows[r].key, rows[r].fallback), 46, kWhite,
                  {0.5f, 0.5f}, {-50, y}, {460, 80});
        home.*(rows[r].label) =
            &Kit::Display(Kit::Text(s, rows[r].name, "0", 54, r <= 1 ? kGold : kWhite, kCentre, {290, y - 6}, {220, 80}));
    }
    home.Play = &Kit::Button(world, panels, "Play", "Button_Play", Theme::kButtonGreen, kCentre, {0, -420},
                             {560, 200}, "Home/Play", "PLAY", 90);
    const char* names[5] = {"Shop", "Setting", "Tutorial", "Leaderboard", "Achievements"};
    const char* pictures[5] = {"Button_Shop", "Button_Options", "Button_Tutorial", "Button_Leaderboard",
                               "Button_Achievements"};
    const char* keys[5] = {"Home/Shop", "Home/Options", "Home/Tutorial", "Home/Leaderboard", "Home/Achievements"};
    const char* fallbacks[5] = {"Shop", "Options", "Help", "Ranks", "Awards"};
    engine::Ref<engine::Button> HomeUI::*fields[5] = {&HomeUI::Shop, &HomeUI::Setting, &HomeUI::Tutorial,
                                                      &HomeUI::Leaderboard, &HomeUI::Achievements};
    for (int b = 0; b < 5; ++b) {
        engine::Button& button = Kit::Button(world, panels, names[b], pictures[b], kNavy, kBottom,
                                             {-400.0f + 200 * b, 260}, {180, 180});
        Kit::Text(button.Owner(), "Caption", Kit::Phrase(keys[b], fallbacks[b]), 36, kWhite, kBottom, {0, -40}, {200, 60});
        home.*(fields[b]) = &button;
    }
}

void BuildTutorialPages(engine::World& world, SceneObject& root) {
    ScreenCanvas(root, 30);
    SceneObject& pages = Stretched(root, "TutorialObj");
    auto& tutorial = pages.Add<TutorialUI>();
    tutorial.TutorialObj = &pages;
    auto& anim = pages.Add<engine::Animator>();
    anim.AddInteger("Event", -1);
    anim.AddState("Closed", ShowClip("Closed", false));
    anim.AddState("Open", ShowClip("Open", true));
    anim.SetDefaultState("Closed");
    anim.AddAnyStateTransition("Open").WhenInt("Event", engine::IntTest::Equals, 1);
    anim.AddAnyStateTransition("Closed").WhenInt("Event", engine::IntTest::Equals, -1);
    tutorial.PopupTutorial = &anim;
    SceneObject& panel = Stretched(pages, "Panel", kDim);
    panel.SetActive(false);
    engine::UiImage& card = Kit::Image(world, panel, "Card", "OptionsPanel", kNavy, kCentre, {}, {880, 1100});
    card.preserveAspect = false;
    SceneObject& c = card.Owner();
    const Color pageColours[3] = {kGrass, Color::FromBytes(60, 120, 200), kGold};
    for (int p = 0; p < 3; ++p)
        tutorial.TutorialImage.push_back(&Kit::Image(world, c, "Page" + std::to_string(p), "Instruction_" + std::to_string(p),
                                                     pageColours[p], kCentre, {0, 180}, {640, 520}));
    tutorial.TutorialText = &Kit::Text(c, "TutorialText", "", 52, kNavy, kCentre, {0, -220}, {800, 200});
    // On the card's header band, above the picture of the kick.
    tutorial.AimHint = &Kit::Text(c, "AimHint",
                                  Kit::Phrase("Tutorial/AimHint", "The ball flies away from your finger"), 40, kWhite,
                                  kCentre, {0, 487}, {820, 70});
    tutorial.PrevButton = &Kit::Button(world, c, "Prev", "Button_Prev", kNavyGlass, kCentre, {-300, -400}, {150, 150});
    tutorial.NextButton = &Kit::Button(world, c, "Next", "Button_Next", kNavyGlass, kCentre, {300, -400}, {150, 150});
    tutorial.CloseButton = &Kit::Button(world, c, "Close", "Button_Equip", Theme::kButtonGreen, kCentre,
                                        {0, -400}, {300, 130}, "Tutorial/Close", "OK", 60);
}

template <class T>
T* Find(SceneObject& root) {
    return root.GetInChildren<T>(true);
}

}  // namespace

void RegisterRoundTemplates(engine::World& world) {
    auto add = [&world](const char* address, void (*build)(engine::World&, SceneObject&)) {
        world.RegisterTemplate(address, [&world, build](SceneObject& root) { build(world, root); });
    };
    add("CameraRig", BuildCameraRig);
    add("Pitch", BuildPitch);
    add("RoundBall", BuildBall);
    add("GoalGate", BuildGoalGate);
    add("TapMarker", BuildTapMarker);
    add("RoundHud", BuildRoundHud);
    add("GoalCelebration", BuildGoalCelebration);
    add("ResultScreen", BuildResultScreen);
    add("HomeScreen", BuildHomeScreen);
    add("TutorialPages", BuildTutorialPages);
    RegisterScreenTemplates(world);
}

void BuildRound(engine::Scene& scene, GameScreen* screen) {
    engine::World& world = scene.GetWorld();
    SceneObject& rig = world.Instantiate("CameraRig");
    SceneObject& pitch = world.Instantiate("Pitch");
    SceneObject& ballRoot = world.Instantiate("RoundBall");
    SceneObject& gate = world.Instantiate("GoalGate");
    SceneObject& tapRoot = world.Instantiate("TapMarker");
    SceneObject& home = world.Instantiate("HomeScreen");
    SceneObject& hud = world.Instantiate("RoundHud");
    SceneObject& celebration = world.Instantiate("GoalCelebration");
    SceneObject& result = world.Instantiate("ResultScreen");
    SceneObject& pages = world.Instantiate("TutorialPages");

    auto& motor = *rig.Get<CameraMotor>();
    auto& cameraUI = *Find<CameraUI>(rig);
    auto& tap = *tapRoot.Get<TapArea>();
    auto& effect = *Find<GoalEffect>(gate);
    auto& ball = *Find<Ball>(ballRoot);
    // The goal's patrol between the edges of the band it lands in, set going late in a long round.
    {
        const float half = effect.size.x / 2;
        SceneObject& left = scene.Create("GoalShuttleLeft");
        left.GetTransform().SetPosition({GoalEffect::kBandCentre - half, 0, 0});
        SceneObject& right = scene.Create("GoalShuttleRight");
        right.GetTransform().SetPosition({GoalEffect::kBandCentre + half, 0, 0});
        // The shuttle looks first each frame, so a new round stops the patrol before it steps.
        auto& shuttle = gate.Add<GateShuttle>();
        auto& mover = gate.Add<GoalGateMoving>();
        mover.PointA = &left;
        mover.PointB = &right;
        mover.SpeedMovement = 1.2f;
        shuttle.Goals = &effect;
        shuttle.Mover = &mover;
    }
    auto& timer = *Find<Timer>(hud);
    auto& extra = *Find<ExtraTimeandSalary>(result);
    auto& homeUI = *Find<HomeUI>(home);
    auto& tutorial = *Find<TutorialUI>(pages);
    SceneObject& ballObject = *ball.ball;

    celebration.Get<engine::Canvas>()->SetWorldCamera(cameraUI.cameraUI.Get());
    celebration.Find("DollarPin")->Get<engine::WorldPin>()->target = &gate;

    tap.Ball = &ballObject;
    gate.GetInChildren<::GoalKeeper>(true)->ball = &ballObject;
    // The keeper's saves, the misses wide of the goal, and a ball stuck behind the line.
    auto& outcome = gate.Add<ShotOutcome>();
    outcome.Tap = &tap;
    outcome.Goals = &effect;
    outcome.Ball = &ballObject;
    outcome.Gate = &gate;
    outcome.MouthHalfWidth = kMouthHalfWidth;
    outcome.BallRadius = kBallRadius;
    outcome.Touchline = kTouchline;
    outcome.CentreX = kCentreX;
    outcome.SavedBanner = celebration.Find("ShotType/Banner_Saved")->Get<engine::SkeletalPlayer>();
    outcome.MissBanner = celebration.Find("ShotType/Banner_Miss")->Get<engine::SkeletalPlayer>();
    outcome.SaveBurst = gate.Find("KeeperSwing/Body/SaveBurst")->Get<engine::ParticleSystem>();
    auto& keeperBody = *gate.Find("KeeperSwing/Body")->Get<KeeperBody>();
    keeperBody.Outcome = &outcome;
    keeperBody.Ball = &ballObject;
    tap.crossBar = effect.crossBar;
    // Kicking by remote, keyboard or controller; its aim point shows on a TV.
    auto& remote = tapRoot.Add<RemoteKick>();
    remote.Tap = &tap;
    remote.Goal = &gate;
    // The aim point just clear of the ball's back, so its ring shows beside the ball and not on it.
    remote.Behind = kBallRadius + 0.25f;
    SceneObject& aim = scene.Create("RemoteAim");
    remote.Marker = &aim;
    if (auto* s = Kit::FlatPicture(world, aim, "Marker", "TapMarker", {0.75f, 0.75f}, Color{1, 0.92f, 0.25f, 0.95f})
                      .Get<engine::SpriteRenderer>()) {
        s->sortingOrder = 8;
        s->color = Color{1, 0.92f, 0.25f, 0.95f};
    }
    aim.SetActive(false);

    effect.Wall = pitch.Find("Wall");
    // The goal and the boards stay drawn where they stood until the camera has followed them.
    {
        SceneObject& holder = scene.Create("StandIns");
        SceneObject& goalCopy = Kit::Child(holder, "Goal");
        Marking(world, goalCopy, "GoalArea", "Marking_GoalArea", {0, 0.003f, 0}, 0.02f);
        GoalLayer(world, goalCopy, "Base", "GoalBase", -4);
        GoalLayer(world, goalCopy, "WebWall", "GoalNetBack", 2, Color{1, 1, 1, 0.3f});
        GoalLayer(world, goalCopy, "Net", "GoalNet", 6, Color{1, 1, 1, 0.35f});
        SceneObject& frame = GoalLayer(world, goalCopy, "Frame", "GoalFrame", 7, Color{1, 1, 1, 0.6f});
        if (auto* quad = frame.Get<engine::MeshRenderer>()) quad->material.color = {1, 1, 1, 0.2f};
        SceneObject& boardsCopy = Kit::Child(holder, "Boards");
        OnTurf(Kit::FlatPicture(world, boardsCopy, "Boards", "Boards", {kWidth, 0.6f}, kNavy, {0, 0.006f, 0}), 0);
        Marking(world, boardsCopy, "PenaltyArea", "Marking_PenaltyArea", {0, 0.003f, -kWallBehind}, 0.02f);
        for (auto [source, copy] : {std::pair{&gate, &goalCopy}, std::pair{effect.Wall.Get(), &boardsCopy}}) {
            auto& standIn = holder.Add<StandIn>();
            standIn.Source = source;
            standIn.Copy = copy;
            standIn.Camera = &rig;
        }
    }
    effect.Ball = &ballObject;
    effect.DollarPopup = celebration.Find("DollarPin/DollarPopup");
    effect.DollarPopupText = celebration.Find("DollarPin/DollarPopup/DollarPopupText")->Get<engine::Label>();
    SceneObject& banners = *celebration.Find("GoalType");
    for (size_t k = 0; k < 5; ++k) effect.GoalType[k] = banners.Child(k).Get<engine::SkeletalPlayer>();
    effect.Tap = &tap;
    effect.timer = &timer;
    effect.transitionAnimation = celebration.Find("DollarPin")->Get<TransitionAnimation>();

    for (int k = 0; k < 5; ++k) {
        SceneObject& segment = *pitch.Find("Field_" + std::to_string(k));
        motor.FieldManag[k] = segment.Find("Ground")->Get<FieldManager>();
        motor.fieldDetects[k] = segment.Find("CameraSensor")->Get<FieldDetect>();
        motor.FirstLine[k] = segment.Find("FirstLine");
    }
    motor.FirstLine[5] = pitch.Find("Wall/CentreCircle");
    motor.SecondLine = rig.Find("SecondLine");
    motor.GoalEf = &effect;
    motor.timer = &timer;

    timer.Anim = result.Find("Result")->Get<engine::Animator>();
    timer.GoalEf = &effect;
    timer.CamMo = &motor;
    timer.ballScript = &ball;
    timer.ExtraTAS = &extra;

    extra.timer = &timer;
    extra.tapArea = &tap;
    extra.GoalEf = &effect;
    extra.Ball = &ballObject;
    extra.BallPos = rig.Find("BallPos");
    extra.homeUI = &homeUI;

    // The shop's hold on the looks: skins by item id, and the renderers they go on.
    SceneObject& shopRoot = world.Instantiate("ShopScreen");
    SceneObject& optionsRoot = world.Instantiate("OptionsScreen");
    auto& shop = *Find<ShopUI>(shopRoot);
    for (int b = 0; b < 8; ++b) {
        engine::Material skin;
        skin.name = "Ball_" + std::to_string(b);
        skin.picture = Kit::OptionalPicture(world, skin.name);
        shop.BallSkin.push_back(skin);
    }
    shop.FieldUsed = {FieldDesign(world, 0), FieldDesign(world, 1)};
    SceneObject& trails = *ballRoot.Find("BallTrail");
    for (size_t k = 0; k < trails.ChildCount(); ++k) shop.CurrTrailSkin.push_back(&trails.Child(k));
    shop.CurrentBallRender = ballObject.Get<engine::MeshRenderer>();
    for (int k = 0; k < 5; ++k)
        shop.CurrentFieldRender[k] = pitch.Find("Field_" + std::to_string(k) + "/Design")->Get<engine::SpriteRenderer>();
    // The sixth pitch renderer lies under the home screen's panels, beyond the touchlines' ends.
    SceneObject& backdrop = Kit::Child(rig, "HomeBackdrop", {0, kGroundY - kRigHeight - 0.01f, 0});
    shop.CurrentFieldRender[5] = &PitchPicture(backdrop, shop.FieldUsed[0], "Design");
    shop.CurrentFieldRender[5]->sortingOrder = -20;
    shop.FieldShopBackground = shop.CurrentFieldRender[5];

    homeUI.shopUI = &shop;
    homeUI.GameUI = hud.Find("GameUI");
    homeUI.GoalType = &banners;
    homeUI.ball = &ballObject;
    homeUI.trail = ball.trail;
    homeUI.GoalGate = &gate;
    homeUI.Ball = &ball;
    homeUI.BallDefaultPos = rig.Find("BallDefaultPos");
    homeUI.GoalGateDefaultPos = rig.Find("GoalGateDefaultPos");
    homeUI.timer = &timer;
    homeUI.tapArea = &tap;
    homeUI.cameraMotor = &motor;
    homeUI.goalEffect = &effect;
    homeUI.tutorialUI = &tutorial;

    tutorial.timer = &timer;
    tutorial.tapArea = &tap;
    tutorial.homeUI = &homeUI;

    WireScreens(shopRoot, optionsRoot, homeUI, screen);

    if (screen) {
        screen->GoalEf = &effect;
        screen->homeUI = &homeUI;
        screen->shopUI = &shop;
        screen->timer = &timer;
        screen->tutorialUI = &tutorial;
        screen->cameraUI = &cameraUI;
    }

    // Until login has finished the pitch lies empty behind the loading indicator.
    ballObject.SetActive(false);
    ball.trail->SetActive(false);
    gate.SetActive(false);
    tapRoot.SetActive(false);
    hud.Find("GameUI")->SetActive(false);
    result.Find("Result")->SetActive(false);
}

}  // namespace Tromlet
