/*
 * Settles each kick at most once as a save or a miss, and brings back a ball that came to rest
 * behind the goal line. The keeper's body reports contacts, while the physics step watches the
 * ball's position. Both compare the tap area's kick count with the one last judged, so whichever
 * comes first settles the kick.
 */
#include "game/gameplay/ShotOutcome.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/RoundCalls.h"
#include "game/gameplay/TapArea.h"

namespace Tromlet {

bool ShotOutcome::RoundTakesKicks() const { return Tap && Tap->Enabled() && Ball && Ball->ActiveInHierarchy(); }

// Without a tap area every kick counts as judged, so nothing is scored.
bool ShotOutcome::Judged() const { return !Tap || _judgedKick == Tap->kicks; }

void ShotOutcome::Judge() {
    if (Tap) _judgedKick = Tap->kicks;
}

void ShotOutcome::KeeperTouched() {
    // A dribble rolled into his feet is no save, and nor is a ball already past him.
    if (!Tap || !Tap->IsShoot || Judged() || !RoundTakesKicks()) return;
    Judge();
    Saves += 1;
    if (SavedBanner) SavedBanner->Play("animtion0", 1);
    if (SaveBurst) SaveBurst->Play();
    Round::PlaySound(Enum::Sound::KeeperSave);
}

// With the default sizes x is held between -4.79 and 2.99 (-0.9 plus or minus 4.35 - 0.46), and z
// stays at least 0.76 before the line.
engine::Vec3 ShotOutcome::PlayablePoint(engine::Vec3 position) const {
    float lineZ = Gate ? Gate->GetTransform().Position().z : position.z;
    float limit = Touchline - BallRadius;
    return {std::clamp(position.x, CentreX - limit, CentreX + limit), position.y,
            std::min(position.z, lineZ - BallRadius - PlayMargin)};
}

void ShotOutcome::OnPhysicsStep() {
    if (!RoundTakesKicks() || !Gate) {
        _resting = 0;
        return;
    }
    engine::Vec3 ball = Ball->GetTransform().Position();
    engine::Vec3 gate = Gate->GetTransform().Position();
    bool pastLine = ball.z > gate.z;
    bool outsidePosts = std::fabs(ball.x - gate.x) > MouthHalfWidth;
    if (pastLine && outsidePosts && Tap->IsShoot && !Judged()) {
        Judge();
        Misses += 1;
        if (MissBanner) MissBanner->Play("animtion0", 1);
    }

    // A ball that stops where no kick can bring it back to the goal's front is put there.
    auto* body = Ball->Get<engine::RigidBody>();
    // The half margin puts this limit 0.61 before the line, nearer to it than the 0.76 where a
    // returned ball lands, so a ball put back does not count as behind again.
    bool behind = ball.z > gate.z - BallRadius - PlayMargin * 0.5f;
    bool still = !body || body->Velocity().Length() < RestSpeed;
    if (!behind || !still) {
        _resting = 0;
        return;
    }
    _resting += GetWorld().GetTime().DeltaTime();
    if (_resting < RestSeconds) return;
    _resting = 0;
    if (body) {
        body->Teleport(PlayablePoint(ball));
        body->Stop();
    } else {
        Ball->GetTransform().SetPosition(PlayablePoint(ball));
    }
    BroughtBack += 1;
}

void KeeperBody::OnEnterContact(const engine::Contact& contact) {
    if (Outcome && Ball && contact.object == Ball.Get()) Outcome->KeeperTouched();
}

}  // namespace Tromlet
