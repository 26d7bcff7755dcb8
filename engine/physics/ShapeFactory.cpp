/*
 * Turns a collider's description and its object's scale into a Bullet shape, and measures the
 * volume of such a shape. BuildShape refuses non-finite input, drops the signs of the scale and
 * hands over to one builder per kind. A builder checks the description's own numbers apart from
 * the scaled size, so the reason left in problem tells a bad setting from a scale that flattens
 * the shape. ShapeVolume reads the dimensions back from the finished Bullet shape, so they already
 * include the scale.
 */
#include "engine/physics/internal/ShapeFactory.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float Axis(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

std::unique_ptr<btCollisionShape> Sphere(const ColliderShape& s, Vec3 scale, std::string& problem) {
    float r = s.radius * std::max({scale.x, scale.y, scale.z});
    if (!(std::isfinite(s.radius) && s.radius > 0)) {
        problem = "radius must be positive, not " + std::to_string(s.radius);
        return nullptr;
    }
    // A ball needs just one axis with some scale: radius 0.5 under (0, 3, 2) still gives 1.5.
    if (!(r > 0)) {
        problem = "its object's scale leaves it no size";
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> Box(const ColliderShape& s, Vec3 scale, std::string& problem) {
    if (!Finite(s.size) || !(s.size.x > 0 && s.size.y > 0 && s.size.z > 0)) {
        problem = "size must be positive on every axis";
        return nullptr;
    }
    Vec3 half = engine::Scale(s.size, scale) * 0.5f;
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) {
        problem = "its object's scale leaves it no size";
        return nullptr;
    }
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps its collision margin inside the box; a thin box needs a thinner margin.
    float smallest = std::min({half.x, half.y, half.z});
    // A margin of up to a fifth of the smallest half extent stays, so at a half extent of 0.1 it
    // ends up no larger than 0.02.
    if (smallest < 5 * box->getMargin()) box->setMargin(smallest * 0.2f);
    return box;
}

std::unique_ptr<btCollisionShape> Capsule(const ColliderShape& s, Vec3 scale, std::string& problem) {
    // Height includes both caps. Zero is accepted, because any height up to twice the radius
    // simply leaves no straight part.
    if (!(std::isfinite(s.radius) && s.radius > 0) || !(std::isfinite(s.height) && s.height >= 0)) {
        problem = "radius must be positive and height not negative";
        return nullptr;
    }
    if (s.axis < 0 || s.axis > 2) {
        problem = "direction must be the x, y or z axis";
        return nullptr;
    }
    // The two axes across the capsule, found modulo 3: for axis 1 they are 2 and 0. With radius
    // 0.5, height 2 and scale (1, 2, 3) this gives r = 1.5, length = 4 and a straight part of 1.
    float across = std::max(Axis(scale, (s.axis + 1) % 3), Axis(scale, (s.axis + 2) % 3));
    float r = s.radius * across;
    float length = s.height * Axis(scale, s.axis);
    if (!(r > 0)) {
        problem = "its object's scale leaves it no size";
        return nullptr;
    }
    // Bullet measures only the straight part between the caps.
    float straight = std::max(0.0f, length - 2 * r);
    // Bullet's plain capsule stands along y, so axis 1 takes the last return.
    if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape, Vec3 scale, std::string& problem) {
    if (!Finite(shape.center) || !Finite(scale)) {
        problem = "center and scale must be finite";
        return nullptr;
    }
    // Sizes need positive factors even on a mirrored object; ScaledCenter does not strip the sign,
    // so the offset is mirrored.
    Vec3 s = Abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere: return Sphere(shape, s, problem);
        case ColliderShape::Kind::Box: return Box(shape, s, problem);
        case ColliderShape::Kind::Capsule: return Capsule(shape, s, problem);
    }
    problem = "unknown shape";
    return nullptr;
}

Vec3 ScaledCenter(const ColliderShape& shape, Vec3 scale) { return engine::Scale(shape.center, scale); }

float ShapeVolume(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            // The margin lies inside the box, so these are the full half extents whatever margin
            // Box chose.
            btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(shape);
            float r = c.getRadius(), straight = 2 * c.getHalfHeight();
            return kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
        }
        default: return 1.0f;
    }
}

}  // namespace engine::detail
