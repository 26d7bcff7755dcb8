#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/TypeName.h"

namespace Tromlet {

// Loads assets by address through the world's asset loader and keeps each one in memory under its
// address, so that every address is read once per process. Makes scene objects from template
// assets and remembers which objects came from which address, so a template can be released when
// its last object goes.
class AddressableManager : public engine::Component {
public:
    // The asset at the address, loaded at most once; nullptr (logged once) when it does not load.
    // Throws engine::AssetError when the asset is not a T, and passes on the loader's failures.
    template <class T>
    engine::Task<std::shared_ptr<T>> LoadAssetAsync(std::string name);

    // A new object built from the template at the address, named as the address, under parent.
    // Fails when there is no template to build from.
    engine::Task<engine::SceneObject*> InstantiateAsync(std::string name, engine::SceneObject* parent);
    // The same, answering the new object's component of class T (nullptr when it has none).
    template <class T>
    engine::Task<T*> InstantiateAsync(std::string name, engine::SceneObject* parent);

    // Destroys an object made here; the template is released with its last object. Throws
    // std::invalid_argument when the object's name is not an address objects were made from.
    void Release(engine::SceneObject& obj);

    bool IsInMemory(const std::string& name) const { return _objectsInMemory.count(name) > 0; }
    // Live objects made from the address and not released.
    size_t InstantiatedCount(const std::string& name) const;

protected:
    void OnCreate() override;

private:
    engine::AssetLoader& Loader() const;
    template <class T>
    static std::shared_ptr<T> Typed(const std::string& name, const std::shared_ptr<engine::Asset>& asset);
    static void LogFailedLoad(const std::string& name);

    // An entry may hold nothing after a failed load; later loads answer nothing at once.
    std::map<std::string, std::shared_ptr<engine::Asset>> _objectsInMemory;
    std::map<std::string, std::vector<engine::Ref<engine::SceneObject>>> _instantiatedObjects;
};

template <class T>
std::shared_ptr<T> AddressableManager::Typed(const std::string& name, const std::shared_ptr<engine::Asset>& asset) {
    if (!asset) return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) {
        throw engine::AssetError("asset '" + name + "' is of kind '" + asset->Kind() + "', not a " +
                                 engine::DottedTypeName<T>());
    }
    return typed;
}

template <class T>
engine::Task<std::shared_ptr<T>> AddressableManager::LoadAssetAsync(std::string name) {
    auto cached = _objectsInMemory.find(name);
    if (cached != _objectsInMemory.end()) co_return Typed<T>(name, cached->second);

    engine::Task<std::shared_ptr<engine::Asset>> load = Loader().LoadAsync(name);
    std::shared_ptr<engine::Asset> asset = co_await load;
    _objectsInMemory[name] = asset;
    if (!asset) {
        LogFailedLoad(name);
        co_return nullptr;
    }
    co_return Typed<T>(name, asset);
}

template <class T>
engine::Task<T*> AddressableManager::InstantiateAsync(std::string name, engine::SceneObject* parent) {
    engine::Task<engine::SceneObject*> make = InstantiateAsync(name, parent);
    engine::SceneObject* object = co_await make;
    co_return object->Get<T>();
}

}  // namespace Tromlet
