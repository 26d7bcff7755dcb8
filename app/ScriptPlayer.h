#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {
class SceneObject;
class ScriptedInputSource;
}  // namespace engine

namespace kickvane {

// Where an object shows on the screen (its centre, in screen pixels); none when it does not show.
using ScreenPointOf = std::function<std::optional<engine::Vec2>(engine::SceneObject&)>;

// Plays a script into a scripted input source. Gestures and keys are scheduled at once; clicks
// and quits act when their time comes, since the object to click may not exist before. Add it to
// the world before the input system, so a click's tap lands in the same frame.
class ScriptPlayer : public engine::System {
public:
    ScriptPlayer(Script script, engine::ScriptedInputSource& source, engine::Vec2 screenSize,
                 ScreenPointOf screenPointOf);

    void PollInput(engine::World& world) override;
    void SetScreenPointOf(ScreenPointOf screenPointOf) { _screenPointOf = std::move(screenPointOf); }

    // A click that could not be carried out stops the run; this tells why ("FILE:LINE: ...").
    bool Failed() const { return !_failure.empty(); }
    const std::string& Failure() const { return _failure; }
    // Every command has been handed on.
    bool Done() const { return _next >= _pending.size(); }

private:
    void Schedule(const ScriptCommand& c);
    void Act(engine::World& world, const ScriptCommand& c, double now);
    void Click(engine::World& world, const ScriptCommand& c, double now);
    void Fail(engine::World& world, const ScriptCommand& c, const std::string& message);

    std::string _file;
    engine::ScriptedInputSource* _source;
    engine::Vec2 _screen;
    ScreenPointOf _screenPointOf;
    std::vector<ScriptCommand> _pending;  // clicks and quits, in time order
    size_t _next = 0;
    std::string _failure;
};

}  // namespace kickvane
