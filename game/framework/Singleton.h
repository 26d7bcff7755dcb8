#pragma once
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace Tromlet {

template <class T = void>
class Singleton;

// What every singleton class shares: the one quitting flag of the process. Singleton<> is the
// non-generic base; Singleton<T> is the base of each singleton class T.
template <>
class Singleton<void> : public engine::Component {
public:
    // Set the moment the application begins to quit; from then on no lookup hands an instance out.
    static inline std::atomic<bool> Quitting = false;

protected:
    void OnQuit() override;

    static std::string QuittingMessage(const std::string& typeName);
    static std::string DuplicateMessage(const std::string& typeName, size_t found);
    static std::string CreatingMessage(const std::string& typeName);
    static std::string ObjectName(const std::string& typeName);
};

// The one component of class T, found in the loaded scenes or created on first use, kept across
// scene loads and no longer handed out once the application has begun to quit.
template <class T>
class Singleton : public Singleton<void> {
public:
    // The instance, or nullptr while the application is quitting.
    static T* Instance();
    static T* GetInstance() { return Instance(); }
    // The instance already handed out, without looking for or making one; nullptr while quitting.
    // For code called often (every label set) that must not create the owner it reads.
    static T* Existing() {
        if (Quitting) return nullptr;
        std::lock_guard<std::recursive_mutex> guard(Lock);
        return _instance.Get();
    }

protected:
    // Read at creation: a subclass that must not outlive its scene clears it in its constructor.
    bool _persistent = true;

    // Runs at creation, after the persistence step.
    virtual void OnAwake() {}

    void OnCreate() override {
        if (_persistent) Owner().KeepAcrossLoads();
        OnAwake();
    }

private:
    static const std::string& TypeNameOfT() {
        static const std::string name = engine::DottedTypeName<T>();
        return name;
    }
    static T* FindOrCreate(engine::World& world);

    static inline engine::Ref<T> _instance;
    // Reentrant: creating an instance may look the class up again from its own creation code.
    static inline std::recursive_mutex Lock;
};

template <class T>
T* Singleton<T>::Instance() {
    if (Quitting) {
        engine::Log::Warning(QuittingMessage(TypeNameOfT()));
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (T* live = _instance.Get()) return live;
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("Singleton<" + TypeNameOfT() + "> was looked up with no world running");
    T* found = FindOrCreate(*world);
    _instance = found;
    return found;
}

template <class T>
T* Singleton<T>::FindOrCreate(engine::World& world) {
    std::vector<T*> found = world.FindAll<T>();
    if (found.size() > 1) {
        engine::Log::Warning(DuplicateMessage(TypeNameOfT(), found.size()));
        for (size_t i = 1; i < found.size(); ++i) found[i]->Destroy();
    }
    if (!found.empty()) return found.front();
    engine::Log::Info(CreatingMessage(TypeNameOfT()));
    engine::SceneObject& object = world.CreateObject(ObjectName(TypeNameOfT()));
    return &object.Add<T>();
}

}  // namespace Tromlet
