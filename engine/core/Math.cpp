/*
 * Works out the longer quaternion operations and the two damped springs. RotateTowards measures
 * the gap with Angle and turns its step into a fraction for Slerp, while LookRotation builds three
 * perpendicular axes and converts them. Nothing is stored between calls: a spring's speed lives in
 * the caller's velocity, which has to be passed back on the next call.
 */
#include "engine/core/Math.h"

namespace engine {

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): rotation = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so z is fixed at 0 and
        // y carries the whole turn.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    // asin and atan2 give negative angles too; -30 comes back as 330.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

}  // namespace engine

namespace engine {

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrLength() == 0) return Identity();
    // The cross product vanishes when up is zero or parallel to forward, leaving no sideways axis.
    Vec3 r = Cross(up, f);
    if (r.SqrLength() < 1e-12f) {
        // Looking along up: any sideways axis serves; take the one least aligned with forward.
        Vec3 other = std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward();
        r = Cross(other, f);
    }
    r = r.Normalized();
    Vec3 u = Cross(f, r);
    // The rotation matrix has columns r, u, f; convert it to a quaternion.
    float trace = r.x + u.y + f.z;
    Quat q;
    // Each branch divides by a component that is not near zero. A half turn about y has r.x = -1,
    // u.y = 1 and f.z = -1, so the third branch gets s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // The dot product is the cosine of half the angle; q and -q are the same rotation, hence the
    // absolute value.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {
        // Negating b keeps its rotation but makes the blend take the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        // Nearly the same rotation: a straight blend is exact enough and avoids dividing by ~0.
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return Quat{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to.Normalized();
    // Rotations 90 degrees apart with a limit of 30 give t = 1/3.
    return Slerp(from, to, maxDegrees / angle);
}

namespace {
// The usual polynomial approximation of the critically damped spring's exponential decay, e^-x.
float DampDecay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = DampDecay(omega * deltaTime);
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed. With maxSpeed 10 and smoothTime 0.5, going from 0 to 20
    // clamps change to -5, so the spring aims at 5 for this step.
    change = std::clamp(change, -maxChange, maxChange);
    float goal = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // Never overshoot: stop on the target with no speed left.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = DampDecay(omega * deltaTime);
    Vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float length = change.Length();
    if (length > maxChange) change = change * (maxChange / length);
    Vec3 goal = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 result = goal + (change + temp) * decay;
    // A positive dot product means the step went past the target along the direction of travel.
    if (Dot(target - current, result - target) > 0) {
        result = target;
        velocity = Vec3{};
    }
    return result;
}

}  // namespace engine
