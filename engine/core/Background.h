#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace engine {

// Runs fn on a worker thread of the current world; the task completes on the main thread when
// the frame loop next drains its jobs. fn must return a value.
template <class Fn>
auto RunInBackground(Fn fn) -> Task<std::invoke_result_t<Fn&>> {
    using R = std::invoke_result_t<Fn&>;
    static_assert(!std::is_void_v<R>, "background work returns a value");
    World* world = World::Current();
    TaskSource<R> source;
    auto work = std::make_shared<Fn>(std::move(fn));
    world->Workers().Submit([world, source, work]() mutable {
        try {
            auto result = std::make_shared<R>((*work)());
            world->Jobs().Post([source, result]() mutable { source.SetResult(std::move(*result)); });
        } catch (...) {
            auto error = std::current_exception();
            world->Jobs().Post([source, error]() mutable { source.SetError(error); });
        }
    });
    return source.GetTask();
}

}  // namespace engine
