#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A named node of a scene: a transform, ordered children and components.
//
// When components wake. A component wakes (OnCreate, then OnEnabled if it is enabled) with the
// values its builder gives it already set, as an object read from a scene file would:
// - Objects made while a scene builder or a template builder runs (Scene::Create inside
//   World::LoadScene or World::Instantiate) are under construction: components added to them
//   wait until the outermost builder has returned, then wake in the order they were added. So a
//   builder adds a component and then sets its fields, and the component sees those fields.
// - A component on an object that is inactive in the hierarchy waits until the object is first
//   active; one that never wakes gets no destruction or quit call either.
// - Anywhere else (World::CreateObject, or an object of a scene that has finished loading) a
//   component wakes during the add, before Add returns.
// The first-frame call (OnFirstFrame) still comes on the first frame on which the component is
// active and enabled. OnAttached runs during every add, before any field is set.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The names from the scene root down to this object, joined by "/".
    std::string Path() const;

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    SceneObject* Parent() const { return _parent; }
    // Moves this object under another (nullptr: to the root of its scene). With keepWorldPlacement
    // the world position, rotation and scale stay as they were.
    void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
    size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(size_t index) const { return *_children.at(index); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A descendant by relative path ("Panel/Button"); nullptr when there is none.
    SceneObject* Find(std::string_view path) const;
    bool IsChildOf(const SceneObject& ancestor) const;

    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "Add takes a component class");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = Get<T>()) return t;
        for (auto& child : _children)
            if (!child->IsDestroyed())
                if (T* t = child->GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Destroys this object with its children and components: absent at once, freed at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    // Keeps this object (its root, for a child) when another scene replaces the current one.
    void KeepAcrossLoads();

    // Made by a scene or template builder that has not returned yet (this object or an ancestor).
    bool UnderConstruction() const;

    Scene& GetScene() const { return *_scene; }
    World& GetWorld() const;
    const std::shared_ptr<LifeCell>& LifeCellOf() const { return _life; }

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (_destroyed || (!includeInactive && !_activeInHierarchy)) return;
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren(out, includeInactive);
    }

private:
    friend class Scene;
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkDestroyed();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> DetachFromOwner();

    std::string _name;
    Scene* _scene;
    SceneObject* _parent = nullptr;
    bool _active = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    bool _underConstruction = false;
    int _layer = 0;
    Transform _transform;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<LifeCell> _life;
};

template <class T>
T* Component::Get() const {
    return _owner->Get<T>();
}

}  // namespace engine
