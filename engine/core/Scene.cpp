/*
 * Creates scene objects and finds them by slash-separated path. A parent's child list or the
 * scene's root list owns each new object; callers get a plain reference.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace engine {

Scene::Scene(World& world, std::string name, int buildIndex)
    : _world(&world), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::Create(std::string name, SceneObject* parent) {
    if (parent) {
        auto obj = std::make_unique<SceneObject>(parent->GetScene(), std::move(name));
        // Taken before the move; the object itself stays put when its owning pointer goes into the
        // list.
        SceneObject& ref = *obj;
        ref._parent = parent;
        // A child created under an inactive parent starts out inactive in the hierarchy.
        ref._activeInHierarchy = parent->ActiveInHierarchy();
        parent->_children.push_back(std::move(obj));
        if (_world->Building()) _world->NoteConstructed(ref);
        return ref;
    }
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *obj;
    _roots.push_back(std::move(obj));
    if (_world->Building()) _world->NoteConstructed(ref);
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& root : _roots) {
        if (root->IsDestroyed() || root->Name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss below one goes on to the next.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
