#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Alpha.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace animtest {

// The smallest thing that can be faded: remembers the alpha it was given.
struct Fade : engine::Component, engine::AlphaTarget {
    float alpha = 1;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

// A popup-like tree: Root / Panel / Overlay, run with a fixed frame time.
struct AnimStage {
    engine::World world;
    engine::SceneObject& root = world.CreateObject("Root");
    engine::SceneObject& panel = world.ActiveScene().Create("Panel", &root);
    engine::SceneObject& overlay = world.ActiveScene().Create("Overlay", &panel);

    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
};

// A clip that moves the root along x from 0 to its length, one unit per second.
inline std::shared_ptr<engine::AnimationClip> Ramp(const std::string& name, float length, bool loop = false) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    clip->AddPosition("", {{0, {0, 0, 0}}, {length, {length, 0, 0}}});
    return clip;
}

}  // namespace animtest
