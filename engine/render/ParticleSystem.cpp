/*
 * Emits, moves and draws short-lived square particles. OnFrame hands the frame time to Simulate,
 * which ages, moves and retires the living particles and then lets EmitDue add those the rate and
 * bursts call for. EmitDue and Emit both create particles through EmitOne, so they share its cap
 * and random sequence. Paint and Bounds read the resulting list and add the same base offset to
 * bring it into world space.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Slack for counts that land exactly on a whole number of particles in float time.
constexpr double kCountSlack = 1e-4;

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::OnFirstFrame() {
    if (playOnStart && !_startedOnce) Play();
}

void ParticleSystem::OnFrame() { Simulate(GetWorld().GetTime().DeltaTime()); }

void ParticleSystem::Play() {
    _startedOnce = true;
    if (_playing) return;
    _playing = true;
    _cycleTime = 0;
    _emittedByRate = 0;
    _emittedByBursts = 0;
}

void ParticleSystem::Stop(bool clear) {
    _startedOnce = true;
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    _startedOnce = true;
    for (int i = 0; i < count; ++i) EmitOne();
}

// Seeding waits for the first draw, so a seed set before then counts and a later change has no
// effect. Dropping 8 of the 32 bits leaves 24, which a float holds exactly, so the result never
// reaches 1.
float ParticleSystem::Random01() {
    if (!_seeded) {
        _random.seed(seed);
        _seeded = true;
    }
    // Our own mapping of the generator's bits, so the same seed gives the same particles everywhere.
    return static_cast<float>(_random() >> 8) * (1.0f / 16777216.0f);
}

// A value of 5 with variation 0.2 lands between 4 and 6. A number is drawn even at zero variation,
// so changing a variation does not shift later draws.
float ParticleSystem::Jitter(float value, float variation) {
    return value * (1 + variation * (Random01() * 2 - 1));
}

Vec3 ParticleSystem::Origin() const { return GetTransform().Position(); }

void ParticleSystem::EmitOne() {
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Particle p;
    // The square root spreads points evenly over the disc instead of crowding the centre: a draw
    // of 0.25 lands at half the radius.
    float spawnAngle = Random01() * 2 * kPi, spawnDistance = radius * std::sqrt(Random01());
    Vec3 offset{std::sin(spawnAngle) * spawnDistance, 0, std::cos(spawnAngle) * spawnDistance};
    // Degrees clockwise from +z on the screen, turned with the object.
    float heading = (directionDegrees + (Random01() - 0.5f) * spreadDegrees) * kDegToRad;
    Vec3 direction = GetTransform().Rotation() * Vec3{std::sin(heading), 0, std::cos(heading)};
    // The object's rotation may tilt the direction out of the plane, so its height is dropped and
    // the rest normalized again to keep the full speed.
    direction.y = 0;
    direction = direction.Normalized();
    p.position = (worldSpace ? Origin() : Vec3{}) + offset;
    p.velocity = direction * Jitter(speed, speedVariation);
    // The floor keeps the lifetime above zero, because ColorAt and SizeAt divide by it.
    p.lifetime = std::max(1e-3f, Jitter(lifetime, lifetimeVariation));
    p.size = 1;
    _particles.push_back(p);
}

void ParticleSystem::EmitDue(double from, double to) {
    // The total comes from the time into the cycle, not the step, so fractions carry over: at rate
    // 10, reaching 0.25 s makes it 2 and reaching 0.3 s makes it 3. Particles refused at the cap
    // still count and are not made up later.
    int byRate = static_cast<int>(std::floor(std::max(0.0f, rate) * to + kCountSlack));
    for (; _emittedByRate < byRate; ++_emittedByRate) EmitOne();
    for (const ParticleBurst& burst : bursts) {
        // A cycle's first step also takes the bursts at its very start.
        bool due = (burst.time > from || (from == 0 && burst.time >= 0)) && burst.time <= to;
        if (due) {
            for (int i = 0; i < burst.count; ++i) EmitOne();
            _emittedByBursts += std::max(0, burst.count);
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0)) return;
    for (Particle& p : _particles) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += spinDegrees * seconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Emission goes cycle by cycle, so a long step still fires every burst it passes.
    double remaining = seconds, cycle = std::max(duration, 1e-3f);
    // With a looping 1 s cycle standing at 0.9 s, a step of 0.3 s emits up to 1.0, resets, then
    // emits from 0 to 0.2. The guard bounds the passes of one call.
    for (int guard = 0; _playing && remaining > 0 && guard < 10000; ++guard) {
        double from = _cycleTime, to = std::min(from + remaining, cycle);
        EmitDue(from, to);
        remaining -= to - from;
        _cycleTime = to;
        if (to < cycle) break;
        if (!looping) {
            _playing = false;
            break;
        }
        _cycleTime = 0;
        _emittedByRate = 0;
        _emittedByBursts = 0;
    }
}

Color ParticleSystem::ColorAt(const Particle& p) const { return Mix(startColor, endColor, Clamp01(p.age / p.lifetime)); }

float ParticleSystem::SizeAt(const Particle& p) const { return Lerp(size, endSize, Clamp01(p.age / p.lifetime)) * p.size; }

BoundingBox ParticleSystem::Bounds() const {
    Vec3 base = worldSpace ? Vec3{} : Origin();
    if (_particles.empty()) return {Origin(), {}};
    BoundingBox box{_particles[0].position + base, {}};
    float largest = 0;
    for (const Particle& p : _particles) {
        box.Encapsulate(p.position + base);
        largest = std::max(largest, SizeAt(p));
    }
    box.size += Vec3{largest, 0, largest};
    return box;
}

void ParticleSystem::Paint(Painter& painter, const CameraView& view) {
    if (_particles.empty()) return;
    Vec3 base = worldSpace ? Vec3{} : Origin();
    _vertices.clear();
    _indices.clear();
    for (const Particle& p : _particles) {
        Vec2 c = view.Project(p.position + base);
        float half = SizeAt(p) * view.pixelsPerUnit * 0.5f;
        // cs and sn already carry half the side length. Without rotation cs is half and sn is 0,
        // so the corners lie at c plus or minus half.
        float a = p.rotation * kDegToRad, cs = std::cos(a) * half, sn = std::sin(a) * half;
        Color color = ColorAt(p);
        int first = static_cast<int>(_vertices.size());
        _vertices.push_back({{c.x - cs + sn, c.y - sn - cs}, color, {0, 0}});
        _vertices.push_back({{c.x + cs + sn, c.y + sn - cs}, color, {1, 0}});
        _vertices.push_back({{c.x + cs - sn, c.y + sn + cs}, color, {1, 1}});
        _vertices.push_back({{c.x - cs - sn, c.y - sn + cs}, color, {0, 1}});
        for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(first + i);
    }
    const Picture* skin = picture && !picture->Empty() ? picture.get() : nullptr;
    painter.DrawTriangles(_vertices, _indices, skin);
}

}  // namespace engine
