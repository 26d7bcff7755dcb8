/*
 * Previews a kick each frame and ends in one of three states: aiming at a live pointer, fading the
 * line of the last kick, or hidden. PathFrom asks the physics world where the ball would go,
 * _shown keeps the answer, and Draw lays the scene pieces out from it. Kicks are noticed by
 * comparing the tap area's counter with _kicksSeen, which has to happen before the pointer is
 * read.
 */
#include "game/gameplay/AimLine.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/TapArea.h"

namespace Tromlet {

namespace {
// The path is swept with a ball a little smaller than the real one, so the turf it rolls on is
// not the first thing it meets.
constexpr float kSweepShrink = 0.85f;

void SetShown(const engine::Ref<engine::SceneObject>& piece, bool shown) {
    if (piece && piece->ActiveSelf() != shown) piece->SetActive(shown);
}

// The alpha given replaces the colour's own. A piece may carry a sprite or a quad, so both are
// tried.
void Tint(const engine::Ref<engine::SceneObject>& piece, engine::Color colour, float alpha) {
    if (!piece) return;
    engine::Color c{colour.r, colour.g, colour.b, alpha};
    if (auto* sprite = piece->Get<engine::SpriteRenderer>()) sprite->color = c;
    if (auto* quad = piece->Get<engine::MeshRenderer>()) quad->material.color = c;
}

// A piece's size in world units at a scale of one.
engine::Vec2 NaturalSize(const engine::SceneObject& piece) {
    auto* sprite = piece.Get<engine::SpriteRenderer>();
    return sprite && sprite->sprite.Valid() ? sprite->sprite.WorldSize() : engine::Vec2{1, 1};
}
}  // namespace

void AimLine::OnFirstFrame() {
    // Kicks counted before this point must not start a fade.
    if (Tap) _kicksSeen = Tap->kicks;
    Hide();
}

AimLine::Path AimLine::PathFrom(engine::Vec2 screenPoint) {
    Path path;
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!Tap || !Tap->Ball || !camera) return path;
    // The tap point as the tap area takes it.
    engine::Vec3 world = camera->ScreenToWorld(screenPoint, 0);
    path.aim = {world.x, Tap->Yposition, world.z};
    path.start = path.end = Tap->Ball->GetTransform().Position();
    auto& physics = engine::PhysicsOf(GetWorld());
    // Anything with a rigid body within Radius of the tap point counts as in reach, not just the
    // ball itself.
    for (engine::Collider* collider : physics.OverlapSphere(path.aim, Tap->Radius))
        if (collider->Owner().Get<engine::RigidBody>()) path.inReach = true;
    if (!path.inReach) return path;
    // The push runs from the finger through the ball: a tap at x = 1 with the ball at x = 0 gives
    // a direction of -1 along x. A tap exactly on the centre has no direction, so end stays equal
    // to start and Draw shows no line.
    engine::Vec3 direction = (path.start - path.aim).Normalized();
    if (direction.SqrLength() == 0) return path;
    // With the default radius the swept ball measures 0.46 * 0.85 = 0.391. The hit distance is how
    // far the centre travels, so it gives the end point directly.
    auto hit = physics.SphereSweep(path.start, BallRadius * kSweepShrink, direction, MaxLength, Tap->Ball.Get());
    path.end = path.start + direction * (hit ? hit->distance : MaxLength);
    path.first = hit ? hit->collider : nullptr;
    return path;
}

bool AimLine::LineShown() const { return Line && Line->ActiveInHierarchy() && _alpha > 0; }

engine::Color AimLine::ColourOf(const engine::SceneObject& piece) {
    if (auto* sprite = piece.Get<engine::SpriteRenderer>()) return sprite->color;
    if (auto* quad = piece.Get<engine::MeshRenderer>()) return quad->material.color;
    return engine::Color::Clear();
}

std::optional<engine::Vec2> AimLine::Pointer(bool& fromMouse) {
    fromMouse = false;
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return std::nullopt;
    if (input->TouchCount() > 0) return input->GetTouch(0).position;
    if (!input->MouseActsAsTouch()) return std::nullopt;
    // The pointer aims only once a mouse has shown itself by moving.
    engine::Vec2 at = input->MousePosition();
    // The first position read is the resting place; any later difference from it sets _mouseMoved,
    // which then stays set.
    if (!_mouseStart) _mouseStart = at;
    if (!_mouseMoved && (at - *_mouseStart).Length() > 0) _mouseMoved = true;
    // The mouse waits for the fade to finish, or it would overwrite the fading line at once. A
    // touch has already returned above and cuts the fade short.
    if (!_mouseMoved || _fade > 0) return std::nullopt;
    fromMouse = true;
    return at;
}

void AimLine::OnAfterFrame() {
    if (!Tap) return;
    // This comes before Pointer so that _fade is already running when the mouse is considered in
    // the same frame.
    if (Tap->kicks != _kicksSeen) {
        _kicksSeen = Tap->kicks;
        // The line of the kick just made stays where it was and fades out.
        if (_shown.inReach) _fade = FadeSeconds;
    }
    bool fromMouse = false;
    std::optional<engine::Vec2> pointer = Tap->Enabled() ? Pointer(fromMouse) : std::nullopt;
    if (pointer) {
        _fade = 0;
        _shown = PathFrom(*pointer);
        _alpha = _shown.inReach ? 1.0f : 0.0f;
        // A finger out of reach gets the ring too, strong and red, beside its own bouncing marker.
        Draw(fromMouse || !_shown.inReach);
        return;
    }
    if (_fade > 0) {
        _fade = std::max(0.0f, _fade - GetWorld().GetTime().DeltaTime());
        // With FadeSeconds at 0.5, the alpha is 0.4 / 0.5 = 0.8 after 0.1 s.
        _alpha = FadeSeconds > 0 ? _fade / FadeSeconds : 0;
        Draw(false);
        return;
    }
    Hide();
}

void AimLine::Draw(bool ringShown) {
    engine::Color colour = _shown.inReach ? InReach : OutOfReach;
    // The marker's current alpha is passed back in, so only its colour changes.
    if (TapMarker) Tint(TapMarker, colour, ColourOf(*TapMarker).a);
    SetShown(Ring, ringShown);
    if (ringShown && Ring) {
        Ring->GetTransform().SetPosition({_shown.aim.x, _shown.start.y - BallRadius + 0.02f, _shown.aim.z});
        Tint(Ring, colour, 0.95f);
    }
    engine::Vec3 along = _shown.end - _shown.start;
    // A path of no length would leave the rotation below without a direction and the strip without
    // a size.
    bool line = _shown.inReach && _alpha > 0 && along.SqrLength() > 0;
    SetShown(Line, line);
    SetShown(End, line && _shown.first);
    if (!line) return;
    float ground = _shown.start.y - BallRadius + 0.015f;
    if (Line) {
        engine::Transform& t = Line->GetTransform();
        engine::Vec3 middle = _shown.start + along * 0.5f;
        // The strip is placed by its middle and stretched both ways, so it reaches from the ball
        // to the end.
        t.SetPosition({middle.x, ground, middle.z});
        t.SetRotation(engine::Quat::LookRotation({along.x, 0, along.z}));
        engine::Vec2 natural = NaturalSize(*Line);
        // Dividing by the natural size makes the scale come out in world units: a path of 6 with a
        // picture 2 high needs a scale of 3.
        t.SetLocalScale({LineWidth / natural.x, 1, along.Length() / natural.y});
        Tint(Line, {1, 1, 1, 1}, 0.9f * _alpha);
    }
    if (End) {
        engine::Transform& t = End->GetTransform();
        t.SetPosition({_shown.end.x, ground, _shown.end.z});
        engine::Vec2 natural = NaturalSize(*End);
        t.SetLocalScale({2 * BallRadius / natural.x, 1, 2 * BallRadius / natural.y});
        Tint(End, {1, 1, 1, 1}, 0.85f * _alpha);
    }
}

void AimLine::Hide() {
    _alpha = 0;
    SetShown(Line, false);
    SetShown(End, false);
    SetShown(Ring, false);
}

}  // namespace Tromlet
