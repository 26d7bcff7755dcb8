/*
 * Builds scene objects from templates held by address and lets a template go once its last object
 * is gone. InstantiateAsync awaits LoadAssetAsync, builds the copy and records a weak entry for it
 * under the address. Release finds that record again through the object's name, so an object must
 * keep the name it was given here.
 */
#include "game/framework/AddressableManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"

namespace Tromlet {

void AddressableManager::OnCreate() {
    _objectsInMemory.clear();
    _instantiatedObjects.clear();
}

engine::AssetLoader& AddressableManager::Loader() const {
    // Looked up on each call, so the loader need only be in the world by the first load or
    // release.
    auto* loader = GetWorld().GetSystem<engine::AssetLoader>();
    if (!loader) throw std::logic_error("no asset loader has been added to the world");
    return *loader;
}

void AddressableManager::LogFailedLoad(const std::string& name) {
    engine::Log::Error("Operation Failed. Key: " + name);
}

engine::Task<engine::SceneObject*> AddressableManager::InstantiateAsync(std::string name,
                                                                         engine::SceneObject* parent) {
    // The parent can be destroyed while the load is awaited; the Ref then reads empty, where the
    // raw pointer would dangle.
    engine::Ref<engine::SceneObject> parentRef(parent);
    engine::Task<std::shared_ptr<engine::TemplateAsset>> load = LoadAssetAsync<engine::TemplateAsset>(name);
    std::shared_ptr<engine::TemplateAsset> source = co_await load;
    auto& made = _instantiatedObjects[name];
    if (!source) throw engine::AssetError("there is no template to instantiate at address '" + name + "'");
    // A null parent is allowed and passes; only a parent that was given and has since gone is
    // refused.
    if (parent && !parentRef) throw std::logic_error("the parent for '" + name + "' was destroyed during the load");

    engine::SceneObject& copy = source->Instantiate(GetWorld(), parentRef.Get());
    copy.SetName(name);
    made.emplace_back(copy);
    co_return &copy;
}

void AddressableManager::Release(engine::SceneObject& obj) {
    // Copied before Destroy, because the name is still needed for the lookup and the messages
    // afterwards.
    const std::string name = obj.Name();
    // The object goes first, even when its name turns out to be no address of ours.
    obj.Destroy();
    auto list = _instantiatedObjects.find(name);
    if (list == _instantiatedObjects.end()) {
        throw std::invalid_argument("'" + name + "' is not an address that objects were instantiated from");
    }
    // A destroyed object reads empty, so this also drops objects destroyed some other way, which
    // then no longer keep the template loaded.
    auto& made = list->second;
    made.erase(std::remove_if(made.begin(), made.end(), [](const engine::Ref<engine::SceneObject>& o) { return !o; }),
               made.end());
    // With three objects made and one already destroyed elsewhere, releasing the second leaves one
    // and stops here; releasing the third goes on to free the template.
    if (!made.empty()) return;
    Loader().Release(name);
    // Without this the map would keep sharing the asset, and the next load would not ask the
    // loader again.
    _objectsInMemory.erase(name);
}

size_t AddressableManager::InstantiatedCount(const std::string& name) const {
    auto list = _instantiatedObjects.find(name);
    // Uses find rather than the index operator, so asking about an unknown address adds no entry.
    if (list == _instantiatedObjects.end()) return 0;
    return std::count_if(list->second.begin(), list->second.end(),
                         [](const engine::Ref<engine::SceneObject>& o) { return static_cast<bool>(o); });
}

}  // namespace Tromlet
