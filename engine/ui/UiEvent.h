#pragma once
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// The listener list of a control (a button's click, a slider's value change). Two kinds of
// listeners: those bound when the control's template is built, which stay for the control's life,
// and those added at run time, which RemoveAllListeners clears. Bound ones run first.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddBoundListener(Listener listener) {
        if (listener) _bound.push_back({0, std::move(listener)});
    }
    // Returns an id for RemoveListener; 0 when the listener is empty (nothing is added).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        _runtime.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void RemoveListener(int id) {
        std::erase_if(_runtime, [id](const Entry& e) { return e.id == id; });
    }
    // Removes the run-time listeners only; the bound ones stay.
    void RemoveAllListeners() { _runtime.clear(); }

    size_t BoundListenerCount() const { return _bound.size(); }
    size_t ListenerCount() const { return _runtime.size(); }

    // Runs every listener on a copy of the lists, so a listener that adds or removes listeners
    // changes the next invocation, not this one. A listener that throws is logged and the rest
    // still run.
    void Invoke(Args... args) const {
        std::vector<Entry> all = _bound;
        all.insert(all.end(), _runtime.begin(), _runtime.end());
        for (const Entry& e : all) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("A UI event listener failed: ") + ex.what());
            } catch (...) {
                Log::Error("A UI event listener failed with an unknown error");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _bound;
    std::vector<Entry> _runtime;
    int _nextId = 0;
};

}  // namespace engine
