#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace kickvane {

// Adds what a module knows about one of its components (a label's text, say) to that
// component's entry, which already holds its "type".
using ComponentDescriber = std::function<void(const engine::Component&, engine::JsonValue&)>;

// The loaded scenes as JSON, for tests and scripted runs to read back: each object's name,
// active flags, layer, local and world position, components and children, in scene order.
class SceneDump {
public:
    void AddDescriber(ComponentDescriber describer) { _describers.push_back(std::move(describer)); }

    engine::JsonValue Describe(const engine::World& world) const;
    // Indented text ending in a newline. The same scene gives the same bytes.
    std::string Text(const engine::World& world) const;
    // False, with the reason in *error, when the file cannot be written.
    bool Write(const engine::World& world, const std::string& path, std::string* error) const;

private:
    std::vector<ComponentDescriber> _describers;
};

}  // namespace kickvane
