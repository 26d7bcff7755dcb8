#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace Tromlet {

// The base of screen controllers and the class-wide handle to the current one: other parts ask
// it whether the screen has finished starting and run their frame routines on it.
class ScreenBase : public engine::Component {
public:
    static ScreenBase* GetInstance() { return _instance.Get(); }

    // True once the screen has finished starting.
    bool IsInitialize = false;

protected:
    // Registers this screen as the current one.
    void OnCreate() override;
    void OnFirstFrame() override;

    // The first-frame start: marks the current screen initialised and sets the frame pacing
    // (no vertical synchronisation, 60 frames a second); completes at once.
    virtual engine::Task<void> StartAsync();

    // Runs a task to its end on its own; a failure goes to the log under `what`.
    static void RunLogged(engine::Task<void> task, std::string what);

    static inline engine::Ref<ScreenBase> _instance;
};

}  // namespace Tromlet
