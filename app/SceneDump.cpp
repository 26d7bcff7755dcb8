/*
 * Walks the loaded scenes of a world and turns them into a JSON tree, then into text, then into a
 * file. Write asks Text for the string and Text asks Describe for the tree, so the three always
 * agree on content. Describe lists each scene's roots, and the writer recurses from there through
 * components and children, leaving out whatever is already marked destroyed. The registered
 * describers are the one piece of shared state; they run on each listed component in the order
 * they were added.
 */
#include "app/SceneDump.h"

#include "engine/core/FileWriter.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/NumberChars.h"
#include "engine/core/World.h"

namespace kickvane {
namespace {

using engine::JsonValue;

// A float written with the fewest digits that read back as the same float, so 0.1f shows as 0.1.
double Shortest(float value) {
    char buffer[32];
    auto [end, ec] = engine::ToChars(buffer, buffer + sizeof buffer, value);
    // Holds the plain widening in case the formatting fails. Widening 0.1f alone would show as
    // 0.10000000149011612, while going through the text "0.1" gives the double nearest to 0.1.
    double out = value;
    if (ec == std::errc()) engine::FromChars(buffer, end, out);
    return out == 0 ? 0.0 : out;  // no "-0.0"
}

JsonValue VectorJson(engine::Vec3 v) { return JsonValue::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)}); }

class SceneDumpWriter {
public:
    explicit SceneDumpWriter(const std::vector<ComponentDescriber>& describers) : _describers(describers) {}

    JsonValue Object(const engine::SceneObject& o) const {
        JsonValue j = JsonValue::object();
        j["name"] = o.Name();
        j["activeSelf"] = o.ActiveSelf();
        j["activeInHierarchy"] = o.ActiveInHierarchy();
        j["layer"] = o.Layer();
        j["localPosition"] = VectorJson(o.GetTransform().LocalPosition());
        j["position"] = VectorJson(o.GetTransform().Position());
        JsonValue components = JsonValue::array();
        // Destroyed components can still be in the list, so each one is checked before it is
        // described.
        for (const auto& c : o.Components())
            if (!c->IsDestroyed()) components.push_back(Component(*c));
        j["components"] = std::move(components);
        JsonValue children = JsonValue::array();
        // A destroyed child is skipped together with everything below it, since the recursion
        // never enters it.
        for (size_t i = 0; i < o.ChildCount(); ++i)
            if (!o.Child(i).IsDestroyed()) children.push_back(Object(o.Child(i)));
        j["children"] = std::move(children);
        return j;
    }

private:
    JsonValue Component(const engine::Component& c) const {
        JsonValue j = JsonValue::object();
        j["type"] = c.TypeName();
        j["enabled"] = c.Enabled();
        // The try sits inside the loop, so a describer that throws a std::exception costs only the
        // rest of its own additions: keys it had already set stay, and the next describer still
        // runs.
        for (const auto& describe : _describers) {
            try {
                describe(c, j);
            } catch (const std::exception& e) {
                engine::Log::Error("Describing " + c.TypeName() + " for a scene dump failed: " + e.what());
            }
        }
        return j;
    }

    // A reference, not a copy: the writer must not outlive the list it was given.
    const std::vector<ComponentDescriber>& _describers;
};

}  // namespace

JsonValue SceneDump::Describe(const engine::World& world) const {
    SceneDumpWriter writer(_describers);
    JsonValue dump = JsonValue::object();
    // Microseconds are plenty and keep the sum of float frame times readable.
    dump["time"] = std::round(world.GetTime().UnscaledTime() * 1e6) / 1e6;
    dump["frame"] = world.GetTime().FrameCount();
    JsonValue scenes = JsonValue::array();
    for (const engine::Scene* scene : world.LoadedScenes()) {
        JsonValue s = JsonValue::object();
        s["name"] = scene->Name();
        s["buildIndex"] = scene->BuildIndex();
        JsonValue roots = JsonValue::array();
        for (const auto& root : scene->Roots())
            if (!root->IsDestroyed()) roots.push_back(writer.Object(*root));
        s["objects"] = std::move(roots);
        scenes.push_back(std::move(s));
    }
    dump["scenes"] = std::move(scenes);
    return dump;
}

std::string SceneDump::Text(const engine::World& world) const {
    // Names are the game's own text; a stray byte must not stop the dump.
    return Describe(world).dump(2, ' ', false, engine::JsonValue::error_handler_t::replace) + "\n";
}

// The error pointer may be null, and the string behind it is touched only on failure.
bool SceneDump::Write(const engine::World& world, const std::string& path, std::string* error) const {
    std::string failure;
    if (!engine::WriteFileAtomically(path, Text(world), failure)) {
        if (error) *error = failure;
        return false;
    }
    return true;
}

}  // namespace kickvane
