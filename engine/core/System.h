#pragma once

namespace engine {

class World;
class Scene;

// A part of the engine that takes a turn in the frame loop (input, physics, drawing, network).
// Systems are called in the order they were added.
class System {
public:
    virtual ~System() = default;
    virtual void PollInput(World&) {}
    // One fixed step of simulation, after the components' physics-step calls.
    virtual void Simulate(World&, float) {}
    virtual void Draw(World&) {}
    virtual void EndFrame(World&) {}
    virtual void SceneUnloading(World&, Scene&) {}
};

}  // namespace engine
