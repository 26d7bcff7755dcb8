/*
 * Registers a screen as the current one and runs its start task on the first frame. Nothing awaits
 * that task, so it is wrapped in a coroutine that writes a std::exception to the log.
 */
#include "game/framework/ScreenBase.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Tromlet {
namespace {

// Both parameters are taken by value, so the coroutine owns them while it is suspended.
engine::Task<void> Logged(engine::Task<void> task, std::string what) {
    try {
        co_await task;
    } catch (const std::exception& e) {
        engine::Log::Error(what + " failed: " + e.what());
    }
}

}  // namespace

void ScreenBase::OnCreate() { _instance = this; }

void ScreenBase::OnFirstFrame() { RunLogged(StartAsync(), TypeName() + " start"); }

engine::Task<void> ScreenBase::StartAsync() {
    // Marks the screen that registered last, which need not be this object.
    if (ScreenBase* current = _instance.Get()) current->IsInitialize = true;
    engine::Time& time = GetWorld().GetTime();
    time.SetVerticalSync(false);
    time.SetTargetFrameRate(60);
    co_return;
}

void ScreenBase::RunLogged(engine::Task<void> task, std::string what) {
    // Dropped at once: the chain finishes by itself and reports its own failure.
    Logged(std::move(task), std::move(what));
}

}  // namespace Tromlet
