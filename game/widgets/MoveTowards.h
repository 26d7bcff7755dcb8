#pragma once
#include "engine/core/Math.h"

namespace Tromlet {

// A straight-line step from current toward target of at most maxDelta, landing on the target
// rather than overshooting it.
inline engine::Vec3 MoveTowards(engine::Vec3 current, engine::Vec3 target, float maxDelta) {
    engine::Vec3 toTarget = target - current;
    float distance = toTarget.Length();
    if (distance <= maxDelta || distance < 1e-9f) return target;
    return current + toTarget * (maxDelta / distance);
}

}  // namespace Tromlet
