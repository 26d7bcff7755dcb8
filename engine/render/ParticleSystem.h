#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 0;
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;  // degrees, on screen
};

// Small quads thrown out from the object's position in the x–z plane, living for a while, with
// colour and size changing over their life. Runs on the scaled frame time, so a paused game
// freezes it; the same seed gives the same particles.
class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // --- emission ----------------------------------------------------------------------------
    float duration = 1;   // seconds of one emission cycle
    bool looping = true;  // start the next cycle after this one, or stop emitting
    bool playOnStart = true;  // on the first frame, unless Play, Stop or Emit came first
    float rate = 10;      // particles per second while playing
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    // Spawn point: within this radius of the object, in the x–z plane.
    float radius = 0;
    // Direction of flight in the x–z plane: degrees clockwise from +z, spread evenly over spreadDegrees.
    float directionDegrees = 0;
    float spreadDegrees = 360;
    bool worldSpace = true;  // false: particles move with the object
    uint32_t seed = 1;

    // --- each particle -----------------------------------------------------------------------
    float lifetime = 1;
    float lifetimeVariation = 0;  // fraction of lifetime, plus or minus
    float speed = 5;
    float speedVariation = 0;  // fraction of speed, plus or minus
    float size = 0.2f;         // world units at the start of life
    float endSize = 0.2f;      // at the end of life
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    Vec3 gravity;              // world units per second squared
    float spinDegrees = 0;     // degrees per second
    std::shared_ptr<const Picture> picture;  // drawn on each particle; a plain square without one

    // --- control -----------------------------------------------------------------------------
    // Starts a fresh cycle (particles alive stay).
    void Play();
    // Stops emitting; clear also removes every particle at once.
    void Stop(bool clear = false);
    void Clear();
    // Emitting: between Play and Stop, or until a one-shot cycle ends.
    bool IsPlaying() const { return _playing; }
    // Emitting or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Advances by seconds; the frame loop calls it with the scaled frame time.
    void Simulate(float seconds);

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Particles emitted in the current cycle, by rate and bursts (not by Emit).
    int EmittedThisCycle() const { return _emittedByRate + _emittedByBursts; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    BoundingBox Bounds() const override;
    void Paint(Painter& painter, const CameraView& view) override;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void EmitOne();
    void EmitDue(double from, double to);
    Vec3 Origin() const;
    float Jitter(float value, float variation);
    float Random01();

    std::mt19937 _random;
    std::vector<Particle> _particles;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    bool _seeded = false;
    bool _playing = false;
    bool _startedOnce = false;
    double _cycleTime = 0;
    int _emittedByRate = 0;
    int _emittedByBursts = 0;
};

}  // namespace engine
