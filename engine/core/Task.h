#pragma once
#include "engine/core/Coroutine.h"
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// Reports a failure of a task that nobody awaited (the end of a fire-and-forget chain).
void ReportUnobservedTaskFailure(std::exception_ptr error);

namespace detail {

struct TaskPromiseBase {
    std::exception_ptr error;
    coro::coroutine_handle<> continuation;
    int refs = 2;  // the Task object and the running coroutine
    bool observed = false;

    coro::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class P>
struct TaskFinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> h) noexcept {
        P& p = h.promise();
        coro::coroutine_handle<> next = p.continuation ? p.continuation : coro::noop_coroutine();
        if (--p.refs == 0) {
            if (p.error && !p.observed) ReportUnobservedTaskFailure(p.error);
            h.destroy();
        }
        return next;
    }
    void await_resume() noexcept {}
};

template <class T>
struct TaskValue {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T Take() { return std::move(*value); }
};

template <>
struct TaskValue<void> {
    void return_void() {}
    void Take() {}
};

}  // namespace detail

// An asynchronous operation that starts at once and completes on the main thread. Awaiting it
// from another task or routine resumes the awaiter when it completes; a failure inside travels
// to the awaiter as the same exception. A task dropped without being awaited runs to its end on
// its own, and a failure then goes to the log.
template <class T = void>
class Task {
public:
    struct promise_type : detail::TaskPromiseBase, detail::TaskValue<T> {
        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        detail::TaskFinalAwaiter<promise_type> final_suspend() noexcept { return {}; }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Drop();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() { Drop(); }

    bool IsValid() const { return static_cast<bool>(_h); }
    bool IsDone() const { return !_h || _h.done(); }
    bool IsFaulted() const { return _h && _h.done() && _h.promise().error; }
    // The result of a finished task; rethrows its failure.
    T Result() {
        if (!IsDone()) throw std::logic_error("task has not finished");
        if (!_h) {
            if constexpr (std::is_void_v<T>) return;
            else throw std::logic_error("empty task");
        }
        auto& p = _h.promise();
        p.observed = true;
        if (p.error) std::rethrow_exception(p.error);
        return p.Take();
    }

    // A small awaiter that refers to the task, so awaiting never copies the task itself.
    struct Awaiter {
        Task* task;
        bool await_ready() const noexcept { return task->IsDone(); }
        template <class P>
        void await_suspend(coro::coroutine_handle<P> awaiter) {
            if constexpr (std::is_same_v<P, Routine::promise_type>) {
                // A routine waits in the routine runner: resumed there in frame order, and a stop
                // while the task runs frees the routine without the task resuming it afterwards.
                Task* t = task;
                SuspendRoutine(awaiter.promise().record, {RoutineWait::Condition, 0, [t] { return t->IsDone(); }});
            } else {
                task->_h.promise().continuation = awaiter;
            }
        }
        T await_resume() { return task->Result(); }
    };
    Awaiter operator co_await() & { return {this}; }
    Awaiter operator co_await() && { return {this}; }

private:
    explicit Task(Handle h) : _h(h) {}
    void Drop() {
        if (!_h) return;
        auto& p = _h.promise();
        if (--p.refs == 0) {
            if (p.error && !p.observed) ReportUnobservedTaskFailure(p.error);
            _h.destroy();
        }
        _h = {};
    }
    Handle _h;
};

// A task completed from a callback: the ends of outside services (HTTP answers, loaders) use
// it to hand their result to an awaiting task. SetResult and SetError must run on the main thread.
template <class T>
class TaskSource {
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        coro::coroutine_handle<> waiter;
        bool done = false;
    };

public:
    TaskSource() : _state(std::make_shared<State>()) {}

    Task<T> GetTask() const { return Await(_state); }
    bool IsDone() const { return _state->done; }
    void SetResult(T value) {
        if (_state->done) return;
        _state->value.emplace(std::move(value));
        Finish();
    }
    void SetError(std::exception_ptr error) {
        if (_state->done) return;
        _state->error = std::move(error);
        Finish();
    }

private:
    struct Awaiter {
        std::shared_ptr<State> s;
        bool await_ready() const noexcept { return s->done; }
        void await_suspend(coro::coroutine_handle<> h) { s->waiter = h; }
        T await_resume() {
            if (s->error) std::rethrow_exception(s->error);
            return std::move(*s->value);
        }
    };
    static Task<T> Await(std::shared_ptr<State> s) {
        // A named awaiter: this compiler destroys temporaries of "co_return co_await" twice.
        Awaiter awaiter{std::move(s)};
        T value = co_await awaiter;
        co_return value;
    }
    void Finish() {
        _state->done = true;
        if (auto w = std::exchange(_state->waiter, {})) w.resume();
    }
    std::shared_ptr<State> _state;
};

// Awaits every task; completes with their results in order. A failure of any of them fails the
// whole once all have finished, with the first failure.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<std::optional<T>> results(tasks.size());
    std::exception_ptr first;
    for (size_t i = 0; i < tasks.size(); ++i) {
        try {
            results[i].emplace(co_await tasks[i]);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    std::vector<T> out;
    out.reserve(results.size());
    for (auto& r : results) out.push_back(std::move(*r));
    co_return out;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

// A task that has already completed.
inline Task<void> CompletedTask() { co_return; }
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}

}  // namespace engine

