#pragma once
// Inside the physics module only: the touching pairs of one step against the last, as calls.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/Contact.h"
#include "engine/physics/internal/Records.h"

namespace engine::detail {

// A pair of colliders that touch, the one made first as `first`.
struct TouchingPair {
    ColliderRecord* first = nullptr;
    ColliderRecord* second = nullptr;
    bool trigger = false;
    // The pair's points in the tracker's point list, normals pointing from second to first.
    uint32_t pointBegin = 0, pointCount = 0;
    // Second's velocity minus first's as the two came together.
    Vec3 approach;
    uint64_t FirstId() const { return first->id; }
    uint64_t SecondId() const { return second->id; }
};

// Finds which collider pairs touch after a step and calls enter, stay and exit on every live
// component of both objects, pair by pair in the order of the colliders' creation ids.
class ContactTracker {
public:
    // Points farther apart than this do not count as touching.
    static constexpr float kTouchDistance = 0.001f;

    void Collect(btDispatcher& dispatcher);
    void Deliver();
    // A collider leaves for good: its pairs are dropped without calls.
    void Forget(const ColliderRecord& collider);

private:
    enum class Phase { Enter, Stay, Exit };
    void AddManifold(const btPersistentManifold& manifold);
    void SortAndMerge();
    void Call(Phase phase, const TouchingPair& pair, bool hasPoints);
    void CallSide(Phase phase, ColliderRecord& self, ColliderRecord& other, bool trigger, const ContactPoint* points,
                  uint32_t count, Vec3 approach, bool flip);

    // Pairs within Bullet's contact distance that do not touch yet. Bullet slows a body down before
    // it touches, so the speed of the coming impact is the one seen while the pair was near.
    struct NearPair {
        uint64_t first, second;
        Vec3 approach;
    };
    void TakeApproachFromNearPairs();

    std::vector<NearPair> _near, _nearNow;
    std::vector<TouchingPair> _previous;
    std::vector<TouchingPair> _current;
    std::vector<ContactPoint> _points;
    std::vector<ContactPoint> _mergedPoints;
    Contact _contact;  // reused so the calls do not allocate every step
};

}  // namespace engine::detail
