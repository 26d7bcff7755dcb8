#pragma once

namespace engine {

// The surface of a collider. Where two surfaces touch, the average of their frictions and the
// average of their bouncinesses apply.
struct PhysicsMaterial {
    float friction = 0.6f;
    // 0: no bounce at all, 1: the body leaves as fast as it came.
    float bounciness = 0.0f;
    bool operator==(const PhysicsMaterial&) const = default;
};

}  // namespace engine
