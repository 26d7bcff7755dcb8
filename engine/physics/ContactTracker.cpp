/*
 * Turns the contact manifolds of a Bullet dispatcher into enter, stay and exit calls on the
 * components of touching objects. Collect rebuilds the current list of touching pairs, one entry
 * per pair of colliders, and Deliver compares it with the previous list to find each pair's phase.
 * Both lists must stay sorted by collider ids, because that comparison is a merge. Collect has to
 * run before Deliver, which then keeps the current list as the previous one.
 */
#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {
namespace {

bool Gone(const ColliderRecord& r) { return r.component->IsDestroyed(); }

bool Reports(const ColliderRecord& a, const ColliderRecord& b) {
    if (Gone(a) || Gone(b)) return false;
    if (&a.component->Owner() == &b.component->Owner()) return false;
    // The null test keeps two static colliders, which both have no body, from passing as parts of
    // the same body.
    if (a.body && a.body == b.body) return false;
    if (a.IsTrigger() && b.IsTrigger()) return false;
    if ((a.IsTrigger() || b.IsTrigger()) && !a.body && !b.body) return false;
    return true;
}

// Uses the velocity saved before the step, because solving the contacts changes the body's live
// velocity. A collider without a body counts as standing still.
Vec3 VelocityOf(const ColliderRecord& r) { return r.body ? FromBt(r.body->velocityBeforeStep) : Vec3{}; }

bool SameKey(const TouchingPair& a, const TouchingPair& b) {
    return a.FirstId() == b.FirstId() && a.SecondId() == b.SecondId();
}

bool KeyLess(const TouchingPair& a, const TouchingPair& b) {
    return a.FirstId() != b.FirstId() ? a.FirstId() < b.FirstId() : a.SecondId() < b.SecondId();
}

// Logs whatever a handler throws, so that one failing component doesn't keep the remaining
// components and pairs from getting their calls.
template <class Fn>
void Guarded(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(c.TypeName() + "." + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(c.TypeName() + "." + what + " failed with an unknown error");
    }
}

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    _current.clear();
    _points.clear();
    _nearNow.clear();
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) AddManifold(*dispatcher.getManifoldByIndexInternal(i));
    SortAndMerge();
    TakeApproachFromNearPairs();
}

void ContactTracker::AddManifold(const btPersistentManifold& manifold) {
    if (manifold.getNumContacts() == 0) return;
    // The shape indices of the first point pick the colliders for the whole manifold, so a body
    // made of several colliders resolves to the one touched.
    const btManifoldPoint& any = manifold.getContactPoint(0);
    ColliderRecord* a = ResolveCollider(manifold.getBody0(), any.m_index0);
    ColliderRecord* b = ResolveCollider(manifold.getBody1(), any.m_index1);
    if (!a || !b || !Reports(*a, *b)) return;
    // The lower id goes first whichever order Bullet used, so the same two colliders give the same
    // key in every step. With id 7 for a and 3 for b, swapped is true and b becomes first.
    bool swapped = b->id < a->id;
    TouchingPair pair;
    pair.first = swapped ? b : a;
    pair.second = swapped ? a : b;
    pair.trigger = a->IsTrigger() || b->IsTrigger();
    pair.pointBegin = static_cast<uint32_t>(_points.size());
    pair.approach = VelocityOf(*pair.second) - VelocityOf(*pair.first);
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
        const btManifoldPoint& point = manifold.getContactPoint(p);
        // Bullet also keeps points for shapes that are close but still apart; those beyond
        // kTouchDistance don't count as touching.
        if (point.getDistance() > kTouchDistance) continue;
        // Bullet's normal points from body 1 to body 0.
        Vec3 normal = FromBt(point.m_normalWorldOnB);
        Vec3 position = (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
        // After the flip the normal points from second to first, as the call for the first
        // collider needs it. CallSide negates it for the second.
        _points.push_back({position, swapped ? -normal : normal, point.getDistance()});
        ++pair.pointCount;
    }
    if (pair.pointCount > 0)
        _current.push_back(pair);
    else
        _nearNow.push_back({pair.FirstId(), pair.SecondId(), pair.approach});
}

// Replaces a touching pair's approach velocity with the one noted while the pair was only near in
// the previous collection. Bullet can slow bodies down before the gap closes, so the velocity at
// the first touching step may already be reduced.
void ContactTracker::TakeApproachFromNearPairs() {
    auto less = [](const NearPair& x, const NearPair& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    };
    for (TouchingPair& pair : _current) {
        NearPair key{pair.FirstId(), pair.SecondId(), {}};
        auto it = std::lower_bound(_near.begin(), _near.end(), key, less);
        if (it != _near.end() && it->first == key.first && it->second == key.second) pair.approach = it->approach;
    }
    // The binary search above needs this order when the list is used at the next collection.
    std::sort(_nearNow.begin(), _nearNow.end(), less);
    _near.swap(_nearNow);
}

// Folds entries with equal keys into one, compacting _current in place. Entries (1,2), (1,2) and
// (1,5) with 2, 1 and 4 points become (1,2) with points 0 to 2 and (1,5) with points 3 to 6.
void ContactTracker::SortAndMerge() {
    std::stable_sort(_current.begin(), _current.end(), KeyLess);
    // Gather each pair's points in order, joining pairs that came from several manifolds.
    _mergedPoints.clear();
    size_t out = 0;
    for (size_t i = 0; i < _current.size(); ++i) {
        // This must be a copy: slot out can be this same entry, and its old pointBegin is still
        // needed after the slot is rewritten.
        const TouchingPair pair = _current[i];
        if (out > 0 && SameKey(_current[out - 1], pair)) {
            _current[out - 1].trigger = _current[out - 1].trigger || pair.trigger;
        } else {
            _current[out] = pair;
            _current[out].pointBegin = static_cast<uint32_t>(_mergedPoints.size());
            _current[out].pointCount = 0;
            ++out;
        }
        TouchingPair& merged = _current[out - 1];
        _mergedPoints.insert(_mergedPoints.end(), _points.begin() + pair.pointBegin,
                             _points.begin() + pair.pointBegin + pair.pointCount);
        merged.pointCount += pair.pointCount;
    }
    _current.resize(out);
    _points.swap(_mergedPoints);
}

// Walks both sorted lists at once: a key only in the old list exits, one only in the new list
// enters, one in both stays. Old (1,2), (1,4) against new (1,4), (2,3) gives exit, stay, enter.
// The events are gathered before the first call, so nothing a handler does to the lists can
// disturb the walk.
void ContactTracker::Deliver() {
    struct Event {
        Phase phase;
        TouchingPair pair;
    };
    std::vector<Event> events;
    size_t i = 0, j = 0;
    while (i < _previous.size() || j < _current.size()) {
        bool takeOld = j == _current.size() || (i < _previous.size() && KeyLess(_previous[i], _current[j]));
        bool takeNew = i == _previous.size() || (j < _current.size() && KeyLess(_current[j], _previous[i]));
        if (takeOld) {
            events.push_back({Phase::Exit, _previous[i++]});
        } else if (takeNew) {
            events.push_back({Phase::Enter, _current[j++]});
        } else if (_previous[i].trigger != _current[j].trigger) {
            // A collider switched between trigger and solid while touching: a new kind of episode.
            events.push_back({Phase::Exit, _previous[i++]});
            events.push_back({Phase::Enter, _current[j++]});
        } else {
            events.push_back({Phase::Stay, _current[j++]});
            ++i;
        }
    }
    _previous = _current;
    // An exiting pair comes from the previous list, and its point range refers to an array that
    // Collect has since replaced, so its points are withheld.
    for (const Event& e : events) Call(e.phase, e.pair, e.phase != Phase::Exit);
}

void ContactTracker::Call(Phase phase, const TouchingPair& pair, bool hasPoints) {
    // A destroyed collider's pairs end without calls; an earlier call may have destroyed one.
    if (Gone(*pair.first) || Gone(*pair.second)) return;
    const ContactPoint* points = hasPoints ? _points.data() + pair.pointBegin : nullptr;
    uint32_t count = hasPoints ? pair.pointCount : 0;
    CallSide(phase, *pair.first, *pair.second, pair.trigger, points, count, pair.approach, false);
    if (Gone(*pair.first) || Gone(*pair.second)) return;
    CallSide(phase, *pair.second, *pair.first, pair.trigger, points, count, -pair.approach, true);
}

void ContactTracker::CallSide(Phase phase, ColliderRecord& self, ColliderRecord& other, bool trigger,
                              const ContactPoint* points, uint32_t count, Vec3 approach, bool flip) {
    SceneObject& owner = self.component->Owner();
    Collider& otherCollider = *other.component;
    if (!trigger) {
        _contact.collider = &otherCollider;
        _contact.object = &otherCollider.Owner();
        _contact.body = other.body ? other.body->component : nullptr;
        _contact.ownCollider = self.component;
        _contact.relativeVelocity = phase == Phase::Exit ? VelocityOf(other) - VelocityOf(self) : approach;
        // On exit points is null and count is 0, which leaves the list empty.
        _contact.points.assign(points, points + count);
        if (flip)
            for (ContactPoint& p : _contact.points) p.normal = -p.normal;
    }
    // Taking the count up front leaves out components that a handler appends, and the second test
    // in the loop covers a list that shrinks.
    const size_t n = owner.Components().size();
    for (size_t k = 0; k < n && k < owner.Components().size(); ++k) {
        Component& c = *owner.Components()[k];
        if (c.IsDestroyed() || !c.IsActiveAndEnabled()) continue;
        if (otherCollider.IsDestroyed()) return;
        if (trigger) {
            switch (phase) {
                case Phase::Enter: Guarded(c, "OnEnterTrigger", [&] { c.OnEnterTrigger(otherCollider); }); break;
                case Phase::Stay: Guarded(c, "OnStayInTrigger", [&] { c.OnStayInTrigger(otherCollider); }); break;
                case Phase::Exit: Guarded(c, "OnExitTrigger", [&] { c.OnExitTrigger(otherCollider); }); break;
            }
        } else {
            switch (phase) {
                case Phase::Enter: Guarded(c, "OnEnterContact", [&] { c.OnEnterContact(_contact); }); break;
                case Phase::Stay: Guarded(c, "OnStayInContact", [&] { c.OnStayInContact(_contact); }); break;
                case Phase::Exit: Guarded(c, "OnExitContact", [&] { c.OnExitContact(_contact); }); break;
            }
        }
    }
}

// Drops the collider's pairs without exit calls. The remaining pairs keep their order, which the
// merge in Deliver relies on. The near lists hold ids rather than pointers, so they can stay as
// they are.
void ContactTracker::Forget(const ColliderRecord& collider) {
    auto involves = [&](const TouchingPair& p) { return p.first == &collider || p.second == &collider; };
    _previous.erase(std::remove_if(_previous.begin(), _previous.end(), involves), _previous.end());
    _current.erase(std::remove_if(_current.begin(), _current.end(), involves), _current.end());
}

}  // namespace engine::detail
