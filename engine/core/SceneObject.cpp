/*
 * Keeps the object tree consistent as objects move, switch on and off, and go away. One list owns
 * each object, its parent's children or its scene's roots, and a move detaches the owning pointer
 * and pushes it elsewhere. Scene and active-in-hierarchy are stored on every node, so changes are
 * pushed down the subtree. The world then refreshes which components are live.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : _name(std::move(name)), _scene(&scene), _transform(*this), _life(std::make_shared<LifeCell>()) {
    _life->target = this;
}

// The cell is shared and may outlive the object; clearing it leaves its holders a null, not a
// dangling pointer.
SceneObject::~SceneObject() { _life->target = nullptr; }

World& SceneObject::GetWorld() const { return _scene->GetWorld(); }

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void SceneObject::SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    // An inactive parent keeps this object inactive whatever its own flag says; a root counts as
    // having an active parent.
    UpdateActiveInHierarchy(_parent ? _parent->ActiveInHierarchy() : true);
    GetWorld().RefreshLiveTree(*this);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    _activeInHierarchy = parentActive && _active;
    for (auto& child : _children) child->UpdateActiveInHierarchy(_activeInHierarchy);
}

// Finds the list through _parent and _scene, so both must still name the old owner. The caller has
// to store the result, as dropping it deletes the object.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
    auto& siblings = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
    if (parent == _parent) return;
    if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a loop
    // Placement and construction state are read through the parent chain, so they are taken before
    // _parent changes.
    Vec3 position = _transform.Position();
    Quat rotation = _transform.Rotation();
    Vec3 scale = _transform.LossyScale();
    const bool wasBuilding = UnderConstruction();

    std::unique_ptr<SceneObject> self = DetachFromOwner();
    _parent = parent;
    if (parent) {
        if (&parent->GetScene() != _scene) SetSceneRecursive(&parent->GetScene());
        parent->_children.push_back(std::move(self));
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    if (keepWorldPlacement) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
        // The local scale is the world scale divided by the new parent's: 2 under a parent of 4
        // gives 0.5. Where the parent's axis is zero, the world value is used undivided.
        Vec3 parentScale = parent ? parent->GetTransform().LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _transform.SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    bool was = _activeInHierarchy;
    UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
    // Moved out of a tree under construction, what waited for its builder may wake now.
    if (was != _activeInHierarchy || (wasBuilding && !UnderConstruction())) GetWorld().RefreshLiveTree(*this);
}

int SceneObject::SiblingIndex() const {
    auto& siblings = _parent ? _parent->_children : _scene->_roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the place after removal: in [A, B, C], moving A to 2 leaves [B, C], then inserts A
// at the end. Clamping lets SetAsLastSibling pass a huge number.
void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : _scene->_roots;
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    std::unique_ptr<SceneObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

SceneObject* SceneObject::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& child : _children) {
        if (child->_destroyed || child->_name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // For "Panel/Button" the child "Panel" searches for "Button". If that fails, a later
        // sibling also named "Panel" is tried.
        if (SceneObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._owner = this;
    c._life = std::make_shared<LifeCell>();
    c._life->target = &c;
    _components.push_back(std::move(component));
    World& world = GetWorld();
    // Owner and life cell are already set when the world and OnAttached see the component.
    // RefreshLive comes last because it may wake it.
    world.RegisterComponent(c);
    c.OnAttached();
    world.RefreshLive(c);
}

bool SceneObject::UnderConstruction() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o->_underConstruction) return true;
    return false;
}

void SceneObject::MarkDestroyed() {
    if (_destroyed) return;
    _destroyed = true;
    _life->target = nullptr;
    for (auto& c : _components) {
        if (!c->_destroyed) {
            c->_destroyed = true;
            c->_life->target = nullptr;
            GetWorld().StopAllRoutines(*c);
        }
    }
    for (auto& child : _children) child->MarkDestroyed();
}

void SceneObject::Destroy() {
    if (_destroyed) return;
    GetWorld().QueueDestroy(*this);
}

void SceneObject::KeepAcrossLoads() {
    SceneObject* root = this;
    while (root->_parent) root = root->_parent;
    Scene& kept = GetWorld().KeptScene();
    if (root->_scene == &kept) return;
    // A root's list is found through _scene, so it is detached before the scene pointer changes.
    std::unique_ptr<SceneObject> self = root->DetachFromOwner();
    root->SetSceneRecursive(&kept);
    kept._roots.push_back(std::move(self));
}

}  // namespace engine
