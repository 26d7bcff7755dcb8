/*
 * Feeds a parsed script into the scripted input source. The constructor splits the commands:
 * gestures and keys go to the source at once with their own times, while clicks and quits wait in
 * _pending. PollInput works through that list as world time advances. A click looks up its object
 * at that moment and becomes a tap at the object's screen point. A click that fails records the
 * reason in _failure and quits the world, and Runner reads that afterwards to choose the exit
 * code.
 */
#include "app/ScriptPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"

namespace kickvane {

using engine::PointerKind;

// Only a pointer to the source is kept, so the source must outlive the player. _pending inherits
// the script's time order, which PollInput needs.
ScriptPlayer::ScriptPlayer(Script script, engine::ScriptedInputSource& source, engine::Vec2 screenSize,
                           ScreenPointOf screenPointOf)
    : _file(script.file), _source(&source), _screen(screenSize), _screenPointOf(std::move(screenPointOf)) {
    for (const ScriptCommand& c : script.commands) {
        if (c.action == ScriptAction::Click || c.action == ScriptAction::Quit)
            _pending.push_back(c);
        else
            Schedule(c);
    }
}

// Fractions are resolved here, once, against the screen size given at construction: 0.5 0.5 on a
// 540 by 960 screen becomes (270, 480).
void ScriptPlayer::Schedule(const ScriptCommand& c) {
    PointerKind kind = c.mouse ? PointerKind::Mouse : PointerKind::Finger;
    engine::Vec2 at = c.at.Resolve(_screen);
    switch (c.action) {
        case ScriptAction::Tap: _source->Tap(c.time, at, kind); break;
        case ScriptAction::DoubleTap: _source->DoubleTap(c.time, at, kind); break;
        case ScriptAction::Hold: _source->Hold(c.time, at, c.seconds, kind); break;
        case ScriptAction::Drag: _source->Drag(c.time, at, c.to.Resolve(_screen), c.seconds, kind); break;
        case ScriptAction::Key: _source->PressKey(c.time, c.key, c.seconds); break;
        case ScriptAction::Pad: _source->PressControllerButton(c.time, c.button, c.seconds); break;
        case ScriptAction::Stick: _source->PushStick(c.time, c.stick, c.seconds); break;
        default: break;
    }
}

// Several commands can act in one frame if their times have come. A failure stops the loop and,
// since _failure is never cleared, later calls too. A quit does not, so commands due in the same
// frame still follow it.
void ScriptPlayer::PollInput(engine::World& world) {
    double now = world.GetTime().UnscaledTime();
    while (!Failed() && _next < _pending.size() && _pending[_next].time <= now + 1e-9) Act(world, _pending[_next++], now);
}

void ScriptPlayer::Act(engine::World& world, const ScriptCommand& c, double now) {
    if (c.action == ScriptAction::Quit) {
        engine::Log::Info("Script " + _file + ":" + std::to_string(c.line) + " ends the run");
        world.Quit();
        return;
    }
    Click(world, c, now);
}

// The checks run from lookup to screen point, so the message names the first thing that went
// wrong. The tap is stamped with the current time, not the command's, which may already lie
// slightly in the past.
void ScriptPlayer::Click(engine::World& world, const ScriptCommand& c, double now) {
    engine::SceneObject* object = world.FindObject(c.path);
    if (!object) return Fail(world, c, "no object at " + c.path);
    if (!object->ActiveInHierarchy()) return Fail(world, c, c.path + " is inactive and cannot be clicked");
    if (!_screenPointOf) return Fail(world, c, "cannot click " + c.path + ": nothing tells where objects are on screen");
    std::optional<engine::Vec2> point = _screenPointOf(*object);
    if (!point) return Fail(world, c, "cannot click " + c.path + ": it has no point on the screen");
    _source->Tap(now, *point, c.mouse ? PointerKind::Mouse : PointerKind::Finger);
}

// A non-empty _failure is itself the failed flag that Failed tests, so the text must be set here.
void ScriptPlayer::Fail(engine::World& world, const ScriptCommand& c, const std::string& message) {
    _failure = _file + ":" + std::to_string(c.line) + ": " + message;
    engine::Log::Error("Script failed: " + _failure);
    world.Quit();
}

}  // namespace kickvane
