#pragma once
#include <memory>

namespace engine {

// The liveness cell shared by an object and every handle to it. The object clears it the
// moment it is destroyed, so handles read as empty at once, before the memory goes away at
// the end of the frame.
struct LifeCell {
    void* target = nullptr;
};

// A weak handle to a scene object or a component. Never dangles: after destruction it is empty.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : Ref(target ? target->LifeCellOf() : nullptr, target) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    Ref(const Ref<U>& other) : _cell(other._cell), _target(other.Get()) {}

    T* Get() const { return _cell && _cell->target ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { _cell.reset(); _target = nullptr; }

private:
    template <class U>
    friend class Ref;
    Ref(std::shared_ptr<LifeCell> cell, T* target) : _cell(std::move(cell)), _target(target) {}
    std::shared_ptr<LifeCell> _cell;
    T* _target = nullptr;
};

}  // namespace engine
