#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class Time;

// When a new touch continues a series of taps.
struct TapRules {
    // Longest pause, in seconds, between the end of one touch and the start of the next.
    double interval = 0.3;
    // Farthest the next touch may land from where the previous one ended, in screen pixels;
    // 40 suits a screen 960 pixels high and should grow with the screen.
    float distance = 40;
};

// Touches, mouse and keys as the game reads them, refreshed once per frame at input-poll time.
//
// The state stays as it is for the rest of the frame. A phase change (Began, Ended, Canceled) and
// a key going down or up last exactly one frame for code that runs per frame. A touch that begins
// and ends between two polls is still shown whole: its end is held back to the next frame, and so
// is any event that would make a finger, a key or a mouse button change twice in one frame.
//
// Touches read during a physics step (Time::InPhysicsStep) also show what the frames since the
// previous physics step did: a frame that ran no step passes its touch phases on, so a touch that
// began there still reads Began, and one that ended there is still present, Ended, until a step
// has run. All the steps of one frame read the same touches. Frames of paused time (time scale 0)
// pass nothing on: a tap made while paused is not seen by the steps after the pause.
//
// A touch that began over a UI control that took it belongs to the UI, not to the game's world:
// once the event system says so (TakeTouchForUi, in the input poll of the frame the touch began),
// TouchCount and GetTouch no longer show it, in that frame's steps and in every frame after, to
// its end. So a button that switches the game's touch input on in its click handler does not also
// hand the game the finger that pressed it. The UI itself reads every touch through
// UiTouchCount and GetUiTouch. The mouse's own button state is not filtered.
class Input : public System {
public:
    static constexpr int MouseButtonCount = 3;

    Input() = default;
    explicit Input(std::unique_ptr<InputSource> source);

    // Sources are polled in the order added; their events are merged by time.
    InputSource& AddSource(std::unique_ptr<InputSource> source);
    // Called at every refresh with the refresh time and the sources' events of that refresh,
    // merged, before anything is applied: what a session recorder keeps.
    using EventObserver = std::function<void(double now, const std::vector<InputEvent>& events)>;
    void SetEventObserver(EventObserver observer) { _observer = std::move(observer); }

    void SetTapRules(TapRules rules) { _tapRules = rules; }
    const TapRules& GetTapRules() const { return _tapRules; }
    // The left mouse button acts as one finger (on by default), so a desktop plays like a phone.
    void SetMouseActsAsTouch(bool on) { _mouseActsAsTouch = on; }
    bool MouseActsAsTouch() const { return _mouseActsAsTouch; }
    // Return also presses ControllerButton0, for players whose remote sends Enter as its confirm.
    void SetReturnActsAsButton0(bool on) { _returnActsAsButton0 = on; }
    bool ReturnActsAsButton0() const { return _returnActsAsButton0; }

    void PollInput(World& world) override;
    void Simulate(World& world, float step) override;
    // The same refresh at a given time, for code that drives input without a world.
    void Refresh(double now);

    // The touches of the game's world: those a UI control took are left out.
    int TouchCount() const { return static_cast<int>(ReadersTouches().size()); }
    // Touches in the order they began. Throws std::out_of_range for an index past TouchCount().
    const Touch& GetTouch(int index) const;

    // Every touch of this frame, those the UI took included: for the event system's routing.
    int UiTouchCount() const { return static_cast<int>(_uiTouches.size()); }
    // Throws std::out_of_range for an index past UiTouchCount().
    const Touch& GetUiTouch(int index) const;
    // The touch with this finger id began over a control that took it: from now to its end it is
    // the UI's alone. Call it in the input poll of the frame the touch began (the event system
    // does); an id no current touch holds is ignored.
    void TakeTouchForUi(int fingerId);

    Vec2 MousePosition() const { return _mousePosition; }
    bool MouseButton(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;

    // Went down this frame / is down / went up this frame.
    bool KeyDown(Key key) const { return _keyDown[KeyIndex(key)]; }
    bool KeyHeld(Key key) const { return _keyHeld[KeyIndex(key)]; }
    bool KeyUp(Key key) const { return _keyUp[KeyIndex(key)]; }
    // Hides this frame's press and release of a key from everyone who reads it later in the frame:
    // for a platform page over the game that answers the back key itself.
    void ConsumeKey(Key key) { _keyDown[KeyIndex(key)] = _keyUp[KeyIndex(key)] = false; }

private:
    struct TouchRecord {
        Touch touch;
        uint64_t pointer = 0;
        bool fromMouse = false;
        Vec2 previousPosition;
        bool phaseChanged = false;
        bool takenByUi = false;
    };
    struct PointerKey {
        uint64_t pointer = 0;
        bool fromMouse = false;
        bool operator==(const PointerKey&) const = default;
    };
    struct PointerKeyHash {
        size_t operator()(const PointerKey& k) const { return std::hash<uint64_t>()(k.pointer * 2 + (k.fromMouse ? 1 : 0)); }
    };
    struct LastTap {
        bool valid = false;
        double time = 0;
        Vec2 position;
        int tapCount = 0;
    };

    void StartFrame();
    void Collect(double now, std::vector<InputEvent>& events);
    bool Apply(const InputEvent& e);
    bool ApplyFinger(InputEventType type, double time, uint64_t pointer, bool fromMouse, Vec2 position);
    bool ApplyMouseButton(const InputEvent& e, bool down);
    bool ApplyKey(Key key, bool down);
    void BeginTouch(double time, uint64_t pointer, bool fromMouse, Vec2 position);
    void EndTouch(TouchRecord& record, double time, Vec2 position, bool canceled);
    void FinishFrame(double now);
    TouchRecord* FindTouch(uint64_t pointer, bool fromMouse);
    int TakeFingerId();
    void ReindexTouches();
    void BuildReadersTouches();
    void BuildStepTouches();
    const std::vector<Touch>& ReadersTouches() const;
    bool LogicalKeyHeld(Key key) const;

    std::vector<std::unique_ptr<InputSource>> _sources;
    EventObserver _observer;
    TapRules _tapRules;
    bool _mouseActsAsTouch = true;
    bool _returnActsAsButton0 = false;

    std::vector<TouchRecord> _touches;
    // Where each pointer's record sits in _touches.
    std::unordered_map<PointerKey, size_t, PointerKeyHash> _touchIndex;
    // Finger ids below _nextFingerId that no current touch holds.
    std::set<int> _freeFingerIds;
    int _nextFingerId = 0;

    // What the UI sees, what the world's frame readers see, and what physics steps see (see the
    // class comment).
    std::vector<Touch> _uiTouches;
    std::vector<Touch> _frameTouches;
    std::vector<Touch> _stepTouches;
    // Handed on from frames that ran no physics step: touches that ended there, and pointers whose
    // touch began there.
    std::vector<Touch> _carriedEnds;
    std::unordered_set<PointerKey, PointerKeyHash> _carriedBegins;
    const Time* _time = nullptr;
    bool _stepRan = false;
    bool _frameAdvancedPhysics = false;
    LastTap _lastTap;
    double _lastRefresh = 0;
    bool _refreshed = false;
    std::vector<InputEvent> _heldBack;

    Vec2 _mousePosition;
    std::array<bool, MouseButtonCount> _mouseHeld{};
    std::array<bool, MouseButtonCount> _mouseDown{};
    std::array<bool, MouseButtonCount> _mouseUp{};

    // How many raw presses hold each key (a keyboard and a game pad may both press Up).
    std::array<int, KeyCount> _keyPresses{};
    std::array<bool, KeyCount> _keyHeld{};
    std::array<bool, KeyCount> _keyDown{};
    std::array<bool, KeyCount> _keyUp{};
};

}  // namespace engine
