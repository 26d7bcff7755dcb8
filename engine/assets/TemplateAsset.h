#pragma once
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/World.h"

namespace engine {

// A template built in code: no file, only the address under which its builder is registered with
// the world. Each instantiation builds a fresh object tree.
class TemplateAsset : public Asset {
public:
    static constexpr const char* KindName = "template";

    explicit TemplateAsset(std::string address) : Asset(KindName), _address(std::move(address)) {}

    const std::string& Address() const { return _address; }

    // A new object tree named as the address, under parent (nullptr: at the root of the active scene).
    SceneObject& Instantiate(World& world, SceneObject* parent = nullptr) const {
        return world.Instantiate(_address, parent);
    }

private:
    std::string _address;
};

}  // namespace engine
