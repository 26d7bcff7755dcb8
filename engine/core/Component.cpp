/*
 * Forwards a component's requests to its world, which it reaches through the owner, so they need
 * the component to be attached first: _owner starts out null.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const { return _owner->GetTransform(); }

World& Component::GetWorld() const { return _owner->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Comes after the flag is stored, so the world works from the new value.
    GetWorld().RefreshLive(*this);
}

void Component::Destroy() {
    if (_destroyed) return;
    GetWorld().QueueDestroy(*this);
}

// typeid on a polymorphic object gives the derived class, not Component.
std::string Component::TypeName() const { return DottedTypeName(typeid(*this)); }

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    return GetWorld().StartRoutine(*this, std::move(routine), std::move(name));
}

void Component::StopRoutine(const RoutineHandle& handle) { GetWorld().StopRoutine(handle); }

void Component::StopRoutines(std::string_view name) { GetWorld().StopRoutines(*this, name); }

void Component::StopAllRoutines() { GetWorld().StopAllRoutines(*this); }

}  // namespace engine
