#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/widgets/SceneEvents.h"

namespace Tromlet {

// Relays the contacts of its object's collider. A trigger collider gets no contacts, which is
// reported as an error on the first frame.
class CollisionCallback : public engine::Component {
public:
    CollisionEvent OnEnter;
    CollisionEvent OnStay;
    CollisionEvent OnExit;

    void OnEnterContact(const engine::Contact& contact) override { OnEnter.Invoke(contact); }
    void OnStayInContact(const engine::Contact& contact) override { OnStay.Invoke(contact); }
    void OnExitContact(const engine::Contact& contact) override { OnExit.Invoke(contact); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    engine::Ref<engine::Collider> _collider;
};

// Relays the trigger calls of its object with the other collider.
class TriggerCallback : public engine::Component {
public:
    ColliderEvent OnEnter;
    ColliderEvent OnStay;
    ColliderEvent OnExit;

    void OnEnterTrigger(engine::Collider& other) override { OnEnter.Invoke(other); }
    void OnStayInTrigger(engine::Collider& other) override { OnStay.Invoke(other); }
    void OnExitTrigger(engine::Collider& other) override { OnExit.Invoke(other); }
};

}  // namespace Tromlet
