/*
 * Chains nested routines: awaiting a child passes it the parent's record and control, and its end
 * passes control back, so the record's current is the innermost frame.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.record) p.record->current = p.parent;
        return p.parent;
    }
    // Only a routine without a parent gets here; its frame stays suspended, so a stored error
    // remains readable until the frame is destroyed.
    if (p.record) p.record->finished = true;
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& child = _handle.promise();
    child.record = parent.promise().record;
    child.parent = parent;
    if (child.record) child.record->current = _handle;
    return _handle;
}

void Routine::await_resume() {
    // Rethrows the child's exception inside the routine that awaited it.
    if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
}

void SuspendRoutine(RoutineRecord* record, const WaitRequest& request) {
    // With no current world the wait is not registered, yet the routine stays suspended.
    if (World* w = World::Current()) w->SuspendRoutine(record, request);
}

void SuspendTaskUntil(coro::coroutine_handle<> h, const WaitRequest& request) {
    if (World* w = World::Current()) w->SuspendTask(h, request);
}

}  // namespace engine
