#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Tromlet {

// A pool of objects made from one template, each carrying a component T. Objects wait inactive
// under the pooler; GetObject hands one out (still inactive: the caller activates it) and
// ReturnObject takes it back. An empty pool grows by m_size.
template <class T>
class BasePooler : public engine::Component {
public:
    // Template address to instantiate, and the first size and growth step (at least 1). Both are
    // scene values; the pool is filled when the pooler wakes.
    std::string m_template;
    int m_size = 1;

    T* GetObject() {
        Prepare();
        if (m_freeList.empty()) CreateObject(m_size);
        if (m_freeList.empty()) throw std::logic_error("the pool of " + m_template + " cannot grow");
        T* pooled = m_freeList.back();
        m_freeList.pop_back();
        m_usedList.push_back(pooled);
        return pooled;
    }

    void ReturnObject(T* pooledObject) {
        auto used = std::find(m_usedList.begin(), m_usedList.end(), pooledObject);
        if (used == m_usedList.end()) return;
        m_usedList.erase(used);
        m_freeList.push_back(pooledObject);
        engine::SceneObject& object = pooledObject->Owner();
        object.SetParent(&Owner(), false);
        object.GetTransform().SetLocalPosition({0, 0, 0});
        object.SetActive(false);
    }

    void CreateObject(int number) {
        for (int i = 0; i < number; ++i) {
            engine::SceneObject& object = GetWorld().Instantiate(m_template, &Owner());
            object.SetActive(false);
            T* pooled = object.template GetInChildren<T>(true);
            if (!pooled) throw std::logic_error("the template " + m_template + " has no pooled component");
            m_freeList.push_back(pooled);
        }
    }

    const std::vector<T*>& GetAllUsedObjects() const { return m_usedList; }
    size_t FreeCount() const { return m_freeList.size(); }

protected:
    void OnCreate() override { Prepare(); }

private:
    void Prepare() {
        if (_prepared) return;
        _prepared = true;
        m_freeList.reserve(static_cast<size_t>(std::max(m_size, 0)));
        m_usedList.reserve(static_cast<size_t>(std::max(m_size, 0)));
        CreateObject(m_size);
    }

    bool _prepared = false;
    std::vector<T*> m_freeList;
    std::vector<T*> m_usedList;
};

}  // namespace Tromlet
