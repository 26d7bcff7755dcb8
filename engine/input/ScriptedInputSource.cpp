/*
 * Plays a script of gestures and events against the time passed to Poll. Taps, holds and drags all
 * become strokes through Drag, while key presses and raw events go into a separate list.
 * Scheduling just appends and clears _sorted; the next Poll sorts, copies the strokes that have
 * started into _active, collects what is due from both lists and delivers it by time and rank.
 * Each list has a cursor, and what lies from it on is still waiting, even before sorting.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// At equal times, releases go before presses (a mouse lifted and pressed again at one instant),
// and presses before moves.
int RankOf(InputEventType type) {
    switch (type) {
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel:
        case InputEventType::MouseButtonUp:
        case InputEventType::KeyUp: return 0;
        case InputEventType::FingerDown:
        case InputEventType::MouseButtonDown:
        case InputEventType::KeyDown: return 1;
        default: return 2;
    }
}

void CheckTiming(double at, double seconds) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too.
    if (!(at >= 0)) throw std::invalid_argument("scripted input cannot start before time 0");
    if (!(seconds >= 0)) throw std::invalid_argument("scripted input cannot last a negative time");
}

}  // namespace

void ScriptedInputSource::Tap(double at, Vec2 position, PointerKind kind) { Hold(at, position, TapPressSeconds, kind); }

// The pause runs from the first release: a double tap at 1.0 is down from 1.0 to 1.05 and again
// from 1.15 to 1.2.
void ScriptedInputSource::DoubleTap(double at, Vec2 position, PointerKind kind) {
    Tap(at, position, kind);
    Tap(at + TapPressSeconds + DoubleTapPauseSeconds, position, kind);
}

void ScriptedInputSource::Hold(double at, Vec2 position, double seconds, PointerKind kind) {
    Drag(at, position, position, seconds, kind);
}

void ScriptedInputSource::Drag(double at, Vec2 from, Vec2 to, double seconds, PointerKind kind) {
    CheckTiming(at, seconds);
    Stroke s;
    s.start = at;
    s.end = at + seconds;
    s.from = from;
    s.to = to;
    s.kind = kind;
    // Each stroke gets a fresh pointer number, so even the two halves of a double tap count as
    // different touches.
    s.pointer = _nextPointer++;
    s.order = _nextOrder++;
    _strokes.push_back(s);
    _sorted = false;
}

void ScriptedInputSource::PressKey(double at, Key key, double seconds) {
    CheckTiming(at, seconds);
    _events.push_back(InputEvent::KeyEvent(InputEventType::KeyDown, at, key));
    _events.push_back(InputEvent::KeyEvent(InputEventType::KeyUp, at + seconds, key));
    _sorted = false;
}

// The time isn't checked here; an event dated before the last poll goes out at the next one, still
// with its own time.
void ScriptedInputSource::Push(const InputEvent& event) {
    _events.push_back(event);
    _sorted = false;
}

// Drops what has been delivered, then orders the rest by time (ties keep the order scheduled).
void ScriptedInputSource::Sort() {
    if (_sorted) return;
    // Strokes under way live on as copies in _active, so erasing the started ones here doesn't cut
    // them short.
    _strokes.erase(_strokes.begin(), _strokes.begin() + static_cast<std::ptrdiff_t>(_nextStroke));
    _nextStroke = 0;
    std::stable_sort(_strokes.begin(), _strokes.end(), [](const Stroke& a, const Stroke& b) { return a.start < b.start; });
    _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(_nextEvent));
    _nextEvent = 0;
    std::stable_sort(_events.begin(), _events.end(), [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    _sorted = true;
}

InputEvent ScriptedInputSource::PointerEvent(const Stroke& s, InputEventType fingerType, double time,
                                             Vec2 position) const {
    if (s.kind == PointerKind::Finger) return InputEvent::Finger(fingerType, time, s.pointer, position);
    InputEventType type = fingerType == InputEventType::FingerDown ? InputEventType::MouseButtonDown
                          : fingerType == InputEventType::FingerUp ? InputEventType::MouseButtonUp
                                                                   : InputEventType::MouseMove;
    return InputEvent::Mouse(type, time, position, 0);
}

void ScriptedInputSource::PlayStroke(Stroke& s, double now, std::vector<Timed>& due) {
    // The small tolerance absorbs rounding in the caller's clock: ten steps of 0.1 add up to
    // slightly less than 1.0, yet a stroke at 1.0 should start then.
    if (s.up || s.start > now + 1e-9) return;
    if (!s.down) {
        s.down = true;
        due.push_back({PointerEvent(s, InputEventType::FingerDown, s.start, s.from), 1});
    }
    // Not an alternative to the press above: if one poll spans the whole stroke, both go out, each
    // stamped with its scheduled time instead of the poll's.
    if (s.end <= now + 1e-9) {
        s.up = true;
        due.push_back({PointerEvent(s, InputEventType::FingerUp, s.end, s.to), 0});
        return;
    }
    // The end lies after now at this point, so the divisor is positive. Polled 0.5 s into a 2 s
    // drag from x 0 to x 100, t is 0.25 and the finger is at 25. A hold has equal ends and reports
    // no moves.
    if (now > s.start && !(s.from == s.to)) {
        float t = static_cast<float>((now - s.start) / (s.end - s.start));
        Vec2 at = s.from + (s.to - s.from) * t;
        due.push_back({PointerEvent(s, InputEventType::FingerMove, now, at), 2});
    }
}

void ScriptedInputSource::Poll(double now, std::vector<InputEvent>& out) {
    Sort();
    while (_nextStroke < _strokes.size() && _strokes[_nextStroke].start <= now + 1e-9) {
        const Stroke& s = _strokes[_nextStroke++];
        // Strokes arrive here by start time but are kept in scheduling order: if the first
        // scheduled starts at 2 and the second at 1, the first is inserted ahead of the second.
        auto at = std::upper_bound(_active.begin(), _active.end(), s.order,
                                   [](uint64_t order, const Stroke& a) { return order < a.order; });
        _active.insert(at, s);
    }
    std::vector<Timed> due;
    for (Stroke& s : _active) PlayStroke(s, now, due);
    std::erase_if(_active, [](const Stroke& s) { return s.up; });
    for (; _nextEvent < _events.size() && _events[_nextEvent].time <= now + 1e-9; ++_nextEvent)
        due.push_back({_events[_nextEvent], RankOf(_events[_nextEvent].type)});

    // Each stroke adds its events in one go, so different strokes interleave only through this
    // sort. When one finger lifts at 1.0 and another lands at 1.0, the lift goes first by rank.
    // Full ties keep strokes ahead of raw events.
    std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
        return a.event.time != b.event.time ? a.event.time < b.event.time : a.rank < b.rank;
    });
    for (const Timed& t : due) out.push_back(t.event);
}

bool ScriptedInputSource::Finished() const {
    return _nextStroke == _strokes.size() && _active.empty() && _nextEvent == _events.size();
}

// Every waiting entry is looked at because the lists may not be sorted yet, and strokes sort by
// start, not end. With nothing left the answer is 0.
double ScriptedInputSource::EndTime() const {
    double end = 0;
    for (size_t i = _nextStroke; i < _strokes.size(); ++i) end = std::max(end, _strokes[i].end);
    for (const Stroke& s : _active) end = std::max(end, s.end);
    for (size_t i = _nextEvent; i < _events.size(); ++i) end = std::max(end, _events[i].time);
    return end;
}

}  // namespace engine
