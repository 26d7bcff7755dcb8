#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"

namespace engine {

// Which device a scripted gesture uses: a finger, or the left mouse button (which the input
// system turns into a touch as well).
enum class PointerKind { Finger, Mouse };

// Input played from a timeline of gestures and key presses, against the clock it is polled with.
// The same timeline polled at the same times gives the same events, so headless runs repeat exactly.
// Mouse gestures share the one mouse and should not overlap; finger gestures may.
class ScriptedInputSource : public InputSource {
public:
    // How long a finger stays down for a tap, and the pause between the two taps of a double tap.
    static constexpr double TapPressSeconds = 0.05;
    static constexpr double DoubleTapPauseSeconds = 0.1;

    void Tap(double at, Vec2 position, PointerKind kind = PointerKind::Finger);
    void DoubleTap(double at, Vec2 position, PointerKind kind = PointerKind::Finger);
    // Down at `at`, still until `at + seconds`, then up.
    void Hold(double at, Vec2 position, double seconds, PointerKind kind = PointerKind::Finger);
    // Down at `from`, moving at an even pace to `to`, up there after `seconds`. Each poll in
    // between reports the position the finger has reached by then.
    void Drag(double at, Vec2 from, Vec2 to, double seconds, PointerKind kind = PointerKind::Finger);
    void PressKey(double at, Key key, double seconds = TapPressSeconds);
    // A raw event, delivered at its own time.
    void Push(const InputEvent& event);

    void Poll(double now, std::vector<InputEvent>& out) override;

    // Nothing left to deliver.
    bool Finished() const;
    // When the last scheduled event happens.
    double EndTime() const;

private:
    struct Stroke {
        double start = 0;
        double end = 0;
        Vec2 from;
        Vec2 to;
        PointerKind kind = PointerKind::Finger;
        uint64_t pointer = 0;
        bool down = false;
        bool up = false;
        uint64_t order = 0;  // the order scheduled, which breaks ties between strokes
    };
    struct Timed {
        InputEvent event;
        int rank;
    };

    void PlayStroke(Stroke& s, double now, std::vector<Timed>& due);
    InputEvent PointerEvent(const Stroke& s, InputEventType fingerType, double time, Vec2 position) const;

    void Sort();

    // Each poll looks only at what is due or under way, so a long script costs the same per poll
    // as a short one: waiting strokes and events sit sorted by time from a cursor on.
    std::vector<Stroke> _strokes;
    size_t _nextStroke = 0;
    std::vector<Stroke> _active;  // started and not yet ended, in the order scheduled
    std::vector<InputEvent> _events;
    size_t _nextEvent = 0;
    bool _sorted = true;
    uint64_t _nextPointer = 1;
    uint64_t _nextOrder = 0;
};

}  // namespace engine
