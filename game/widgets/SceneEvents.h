#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/ui/UiEvent.h"

namespace Tromlet {

// Scene events with one argument: listeners bound in the scene, plus any added at run time.
// A contact record (valid only during the call).
using CollisionEvent = engine::UiEvent<const engine::Contact&>;
// The other collider of a trigger call.
using ColliderEvent = engine::UiEvent<engine::Collider&>;
using IntEvent = engine::UiEvent<int>;

}  // namespace Tromlet
