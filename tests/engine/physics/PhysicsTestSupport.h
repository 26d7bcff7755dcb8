/*
 * Shared helpers for the physics tests: builders for static boxes and dynamic balls, a component
 * that logs callbacks as text, and a fixed frame length. A test builds a world, adds the recorder
 * where needed, runs frames and then reads the log, often folded so that its length does not
 * depend on how long a touch lasted.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

constexpr float kFrame = 1.0f / 60.0f;

// Writes down every trigger and contact call as "<call> <other object>".
class Recorder : public engine::Component {
public:
    std::vector<std::string> calls;
    // Filled by contact calls only, so its indexes match those of calls only while no trigger call
    // was noted.
    std::vector<engine::Contact> contacts;  // copies of the contact calls' records

    void OnEnterTrigger(engine::Collider& other) override { Note("EnterTrigger", other); }
    void OnStayInTrigger(engine::Collider& other) override { Note("StayInTrigger", other); }
    void OnExitTrigger(engine::Collider& other) override { Note("ExitTrigger", other); }
    void OnEnterContact(const engine::Contact& c) override { Note("EnterContact", c); }
    void OnStayInContact(const engine::Contact& c) override { Note("StayInContact", c); }
    void OnExitContact(const engine::Contact& c) override { Note("ExitContact", c); }

    int Count(const std::string& call) const {
        int n = 0;
        // rfind from position 0 is a prefix test. The added space makes the call name match whole,
        // whatever the other object is called.
        for (auto& c : calls) n += c.rfind(call + " ", 0) == 0;
        return n;
    }

private:
    void Note(const char* call, engine::Collider& other) { calls.push_back(std::string(call) + " " + other.Owner().Name()); }
    void Note(const char* call, const engine::Contact& c) {
        // Reads the name through the contact's object pointer, which therefore has to be set, on
        // exit calls too.
        calls.push_back(std::string(call) + " " + c.object->Name());
        contacts.push_back(c);
    }
};

// Runs of the same call collapse to one entry marked with "*", so an episode reads
// Enter, Stay*, Exit whatever its length.
inline std::vector<std::string> Episodes(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (size_t i = 0; i < calls.size(); ++i) {
        // Compares with the previous raw call, not with out.back(), which may already carry the
        // star. For example A, B, B, B, C gives A, B*, C.
        if (i > 0 && calls[i] == calls[i - 1]) {
            if (out.back().back() != '*') out.back() += "*";
            continue;
        }
        out.push_back(calls[i]);
    }
    return out;
}

inline engine::SceneObject& StaticBox(engine::World& world, const char* name, engine::Vec3 position, engine::Vec3 size) {
    engine::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.Add<engine::BoxCollider>().size = size;
    return o;
}

inline engine::SceneObject& Ball(engine::World& world, const char* name, engine::Vec3 position, float radius = 0.25f,
                                 float mass = 1.0f) {
    engine::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    // Mass and radius are written after the components were added, so the simulation has to pick
    // up later changes to these fields.
    o.Add<engine::RigidBody>().mass = mass;
    o.Add<engine::SphereCollider>().radius = radius;
    return o;
}

// Frames are not physics steps: at 0.02 s a step, 6 frames make 0.1 s and so five steps.
inline void RunFrames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
}

}  // namespace physics_test
