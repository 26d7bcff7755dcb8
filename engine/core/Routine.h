#pragma once
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
struct RoutineRecord;

// A frame routine: a coroutine hosted by a component and resumed by the frame loop.
//   engine::Routine Blink() { for (;;) { co_await engine::Seconds(0.5f); ... } }
//   StartRoutine(Blink(), "Blink");
// A routine may await another routine, which then runs to its end before the caller goes on.
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineRecord* record = nullptr;
        Handle parent;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // Awaiting a routine from inside another runs it as a nested step.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();

private:
    Handle _handle;
};

enum class RoutineWait { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition };

// What one started routine is waiting for; owned by the routine runner.
struct RoutineRecord {
    uint64_t id = 0;
    std::string name;
    Component* host = nullptr;
    std::shared_ptr<void> hostCell;  // the host's liveness cell
    Routine::Handle root;
    Routine::Handle current;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0;
    uint64_t suspendedFrame = 0;
    std::function<bool()> condition;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

// Names a started routine so it can be stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRecord> r) : _record(std::move(r)) {}
    bool IsRunning() const {
        auto r = _record.lock();
        return r && !r->finished && !r->stopped;
    }
    uint64_t Id() const {
        auto r = _record.lock();
        return r ? r->id : 0;
    }
    std::shared_ptr<RoutineRecord> Lock() const { return _record.lock(); }
    void Reset() { _record.reset(); }

private:
    std::weak_ptr<RoutineRecord> _record;
};

// --- things a routine (or a task) can wait for -------------------------------------------------

struct WaitRequest {
    RoutineWait kind;
    double seconds = 0;
    std::function<bool()> condition;
};

// Registers a suspended task (not a routine) with the world's waiting list.
void SuspendTaskUntil(coro::coroutine_handle<> h, const WaitRequest& request);
void SuspendRoutine(RoutineRecord* record, const WaitRequest& request);

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) {
        if constexpr (std::is_same_v<P, Routine::promise_type>) {
            SuspendRoutine(h.promise().record, request);
        } else {
            SuspendTaskUntil(h, request);
        }
    }
    void await_resume() const noexcept {}
};

// Resume on the next frame.
inline WaitAwaiter NextFrame() { return {{RoutineWait::NextFrame, 0, {}}}; }
// Resume after this many seconds of game time (stands still while the time scale is 0).
inline WaitAwaiter Seconds(double s) { return {{RoutineWait::GameSeconds, s, {}}}; }
// Resume after this many seconds of real time.
inline WaitAwaiter RealSeconds(double s) { return {{RoutineWait::RealSeconds, s, {}}}; }
// Resume at the end of this frame, after drawing.
inline WaitAwaiter EndOfFrame() { return {{RoutineWait::EndOfFrame, 0, {}}}; }
// Resume on the first frame at which the condition holds.
inline WaitAwaiter Until(std::function<bool()> condition) {
    return {{RoutineWait::Condition, 0, std::move(condition)}};
}

}  // namespace engine
