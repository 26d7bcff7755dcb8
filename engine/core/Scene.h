#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class World;

// A loaded scene: an ordered list of root objects.
class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    World& GetWorld() const { return *_world; }

    // A new object at the root, or as the last child of parent (which may live in another scene).
    SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    size_t RootCount() const { return _roots.size(); }
    SceneObject& Root(size_t index) const { return *_roots.at(index); }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    // An object by path from the root ("Canvas/Panel/Button").
    SceneObject* Find(std::string_view path) const;

    template <class T>
    void CollectComponents(std::vector<T*>& out, bool includeInactive) const {
        for (auto& root : _roots) root->CollectInChildren(out, includeInactive);
    }

private:
    friend class SceneObject;
    friend class World;
    World* _world;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
