/*
 * Turns raw finger, mouse and key events into state that holds still for a frame, letting a
 * finger, button or key change at most once in it. PollInput settles which unseen touch phases to
 * carry over, then Refresh runs StartFrame, Collect, Apply for each event and FinishFrame, in that
 * order. An event that Apply refuses goes to _heldBack and is tried first at the next refresh.
 * _touches holds the working records; the UI, frame and step lists are copies rebuilt from it, and
 * world readers get one of the last two depending on whether a physics step is running.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Events that must keep their order among themselves: one finger, the mouse, one key.
struct Channel {
    int kind;
    uint64_t id;
    bool operator==(const Channel&) const = default;
};
struct ChannelHash {
    size_t operator()(const Channel& c) const { return std::hash<uint64_t>()(c.id * 4 + static_cast<uint64_t>(c.kind)); }
};

// Mouse moves and buttons share one channel, so a move behind a held-back button event waits with
// it and cannot drag the touch before that event is applied.
Channel ChannelOf(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::FingerDown:
        case InputEventType::FingerMove:
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel: return {1, e.pointer};
        case InputEventType::MouseMove:
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp: return {2, 0};
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: return {3, KeyIndex(e.key)};
        case InputEventType::WindowResize:
        case InputEventType::FocusChange: return {4, 0};
    }
    return {0, 0};
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

Input::Input(std::unique_ptr<InputSource> source) {
    if (source) AddSource(std::move(source));
}

// The returned reference stays good as more sources are added, since growing the vector moves only
// the owning pointers.
InputSource& Input::AddSource(std::unique_ptr<InputSource> source) {
    if (!source) throw std::invalid_argument("Input::AddSource needs a source");
    _sources.push_back(std::move(source));
    return *_sources.back();
}

void Input::PollInput(World& world) {
    _time = &world.GetTime();
    // The previous frame's time moved on but no physics step came: its touch phases go on to the
    // steps still to come. Once a step has run they have been seen.
    bool carry = !_stepRan && _frameAdvancedPhysics;
    if (!carry) {
        _carriedEnds.clear();
        _carriedBegins.clear();
    } else {
        // This has to run before Refresh, while _touches still holds the previous frame's phases.
        // A touch that has ended is passed on as an end alone, so its begin mark is erased.
        for (const TouchRecord& r : _touches) {
            if (r.takenByUi) continue;
            PointerKey key{r.pointer, r.fromMouse};
            if (IsOver(r.touch.phase)) {
                _carriedEnds.push_back(r.touch);
                _carriedBegins.erase(key);
            } else if (r.touch.phase == TouchPhase::Began) {
                _carriedBegins.insert(key);
            }
        }
    }
    _stepRan = false;
    // A paused frame has a delta of 0, which makes the next poll clear the carried lists instead
    // of adding to them.
    _frameAdvancedPhysics = world.GetTime().DeltaTime() > 0;
    Refresh(world.GetTime().UnscaledTime());
}

void Input::Simulate(World&, float) { _stepRan = true; }

void Input::Refresh(double now) {
    StartFrame();
    // Held-back events go in front of the fresh ones, which keeps each channel in order. If a down
    // and an up arrive in one poll, the down is applied and the up waits here, so the next frame
    // shows Ended.
    std::vector<InputEvent> events = std::move(_heldBack);
    _heldBack.clear();
    Collect(now, events);

    // Once one event of a channel waits for the next frame, the later ones wait behind it.
    std::unordered_set<Channel, ChannelHash> heldChannels;
    for (const InputEvent& e : events) {
        Channel channel = ChannelOf(e);
        bool held = heldChannels.count(channel) > 0;
        if (held || !Apply(e)) {
            _heldBack.push_back(e);
            if (!held) heldChannels.insert(channel);
        }
    }
    FinishFrame(now);
}

const std::vector<Touch>& Input::ReadersTouches() const {
    return _time && _time->InPhysicsStep() ? _stepTouches : _frameTouches;
}

// Starts from a fresh copy of the carried ends, so it can run again within a frame, as
// TakeTouchForUi makes it do. Those ends come first: a finger lifted in an earlier frame is listed
// before a new touch that may have reused its id.
void Input::BuildStepTouches() {
    _stepTouches = _carriedEnds;
    for (auto it = _carriedBegins.begin(); it != _carriedBegins.end();) {
        it = _touchIndex.count(*it) ? std::next(it) : _carriedBegins.erase(it);
    }
    for (const TouchRecord& r : _touches) {
        if (r.takenByUi) continue;
        Touch t = r.touch;
        // A touch that began in a frame without a step and has moved since reads Moved to frame
        // code but Began, with no delta, to the steps.
        bool beganUnseen = (t.phase == TouchPhase::Stationary || t.phase == TouchPhase::Moved) &&
                           _carriedBegins.count(PointerKey{r.pointer, r.fromMouse});
        if (beganUnseen) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
            t.deltaTime = 0;
        }
        _stepTouches.push_back(t);
    }
}

void Input::Collect(double now, std::vector<InputEvent>& events) {
    std::vector<InputEvent> fresh;
    for (auto& source : _sources) source->Poll(now, fresh);
    // The stable sort keeps events with equal times in the order the sources were added and
    // reported them.
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    // The observer gets fresh events only; held-back ones were already reported at the refresh
    // that collected them.
    if (_observer) _observer(now, fresh);
    events.insert(events.end(), fresh.begin(), fresh.end());
}

void Input::StartFrame() {
    size_t before = _touches.size();
    std::erase_if(_touches, [this](const TouchRecord& r) {
        if (!IsOver(r.touch.phase)) return false;
        _freeFingerIds.insert(r.touch.fingerId);
        return true;
    });
    // Removing records shifts the later ones down, so the stored positions must be rebuilt before
    // FindTouch is used.
    if (_touches.size() != before) ReindexTouches();
    for (TouchRecord& r : _touches) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = {};
        r.previousPosition = r.touch.position;
        r.phaseChanged = false;
    }
    _mouseDown.fill(false);
    _mouseUp.fill(false);
    _keyDown.fill(false);
    _keyUp.fill(false);
}

void Input::FinishFrame(double now) {
    float sincePrevious = _refreshed ? static_cast<float>(now - _lastRefresh) : 0.0f;
    for (TouchRecord& r : _touches) {
        Touch& t = r.touch;
        // Movement within the first frame never shows as a delta. A finger that lands at x 100 and
        // reaches 130 in that frame reads position 130 and delta 0; going on to 135 in the next
        // frame gives delta 5.
        if (t.phase == TouchPhase::Began) {
            t.deltaPosition = {};
            t.deltaTime = 0;
            continue;
        }
        t.deltaPosition = t.position - r.previousPosition;
        t.deltaTime = sincePrevious;
        if (t.phase == TouchPhase::Stationary && !(t.deltaPosition == Vec2{})) t.phase = TouchPhase::Moved;
    }
    _lastRefresh = now;
    _refreshed = true;
    BuildReadersTouches();
}

void Input::BuildReadersTouches() {
    _uiTouches.clear();
    _frameTouches.clear();
    for (const TouchRecord& r : _touches) {
        _uiTouches.push_back(r.touch);
        if (!r.takenByUi) _frameTouches.push_back(r.touch);
    }
    BuildStepTouches();
}

void Input::TakeTouchForUi(int fingerId) {
    for (TouchRecord& r : _touches) {
        if (r.touch.fingerId != fingerId || r.takenByUi) continue;
        r.takenByUi = true;
        _carriedBegins.erase(PointerKey{r.pointer, r.fromMouse});
        BuildReadersTouches();
        return;
    }
}

// False when the event has to wait for the next frame.
bool Input::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::FingerDown:
        case InputEventType::FingerMove:
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel: return ApplyFinger(e.type, e.time, e.pointer, false, e.position);
        case InputEventType::MouseMove:
            _mousePosition = e.position;
            // A finger move is never refused, so the result can be ignored; with no mouse touch
            // down it does nothing.
            if (_mouseActsAsTouch) ApplyFinger(InputEventType::FingerMove, e.time, 0, true, e.position);
            return true;
        case InputEventType::MouseButtonDown: return ApplyMouseButton(e, true);
        case InputEventType::MouseButtonUp: return ApplyMouseButton(e, false);
        case InputEventType::KeyDown: return ApplyKey(e.key, true);
        case InputEventType::KeyUp: return ApplyKey(e.key, false);
        case InputEventType::WindowResize:
        case InputEventType::FocusChange: return true;
    }
    return true;
}

bool Input::ApplyFinger(InputEventType type, double time, uint64_t pointer, bool fromMouse, Vec2 position) {
    TouchRecord* r = FindTouch(pointer, fromMouse);
    switch (type) {
        case InputEventType::FingerDown:
            if (!r) {
                BeginTouch(time, pointer, fromMouse, position);
                return true;
            }
            if (IsOver(r->touch.phase)) return false;  // lifted this frame; lands again next frame
            r->touch.position = position;               // a repeated down of a finger already down
            return true;
        case InputEventType::FingerMove:
            if (r && !IsOver(r->touch.phase)) r->touch.position = position;
            return true;
        case InputEventType::FingerUp:
        case InputEventType::FingerCancel:
            // An up with no live touch is dropped. Refusing it for an unknown pointer would park
            // it, and whatever follows in its channel, frame after frame.
            if (!r || IsOver(r->touch.phase)) return true;
            if (r->phaseChanged) return false;  // began this frame; ends next frame
            EndTouch(*r, time, position, type == InputEventType::FingerCancel);
            return true;
        default: return true;
    }
}

bool Input::ApplyMouseButton(const InputEvent& e, bool down) {
    if (e.button < 0 || e.button >= MouseButtonCount) return true;
    size_t b = static_cast<size_t>(e.button);
    if (_mouseHeld[b] == down) {
        _mousePosition = e.position;
        return true;
    }
    if (_mouseDown[b] || _mouseUp[b]) return false;
    // The finger goes first because it may refuse; the mouse state is then still untouched and the
    // whole event can be retried. Pointer 0 with the mouse flag set is a different key from a real
    // finger 0.
    if (b == 0 && _mouseActsAsTouch) {
        auto type = down ? InputEventType::FingerDown : InputEventType::FingerUp;
        if (!ApplyFinger(type, e.time, 0, true, e.position)) return false;
    }
    _mousePosition = e.position;
    _mouseHeld[b] = down;
    (down ? _mouseDown : _mouseUp)[b] = true;
    return true;
}

bool Input::LogicalKeyHeld(Key key) const {
    if (_keyPresses[KeyIndex(key)] > 0) return true;
    return key == Key::ControllerButton0 && _returnActsAsButton0 && _keyPresses[KeyIndex(Key::Return)] > 0;
}

bool Input::ApplyKey(Key key, bool down) {
    if (key == Key::Unknown) return true;
    std::vector<Key> affected{key};
    if (key == Key::Return && _returnActsAsButton0) affected.push_back(Key::ControllerButton0);

    int& presses = _keyPresses[KeyIndex(key)];
    int before = presses;
    // LogicalKeyHeld reads this count, so it is changed before the check and put back on refusal.
    // With Up pressed on two devices the count is 2: the first release leaves 1 and the key held,
    // the second gives 0 and KeyUp. Stopping at 0 keeps a stray release from cancelling a later
    // press.
    presses = down ? presses + 1 : std::max(0, presses - 1);
    // Both keys are checked before either is written, so Return and ControllerButton0 never end up
    // half updated.
    for (Key k : affected) {
        size_t i = KeyIndex(k);
        if (LogicalKeyHeld(k) != _keyHeld[i] && (_keyDown[i] || _keyUp[i])) {
            presses = before;  // this key already changed this frame
            return false;
        }
    }
    for (Key k : affected) {
        size_t i = KeyIndex(k);
        bool held = LogicalKeyHeld(k);
        if (held == _keyHeld[i]) continue;
        _keyHeld[i] = held;
        (held ? _keyDown : _keyUp)[i] = true;
    }
    return true;
}

void Input::BeginTouch(double time, uint64_t pointer, bool fromMouse, Vec2 position) {
    TouchRecord r;
    r.pointer = pointer;
    r.fromMouse = fromMouse;
    r.previousPosition = position;
    r.phaseChanged = true;
    r.touch.fingerId = TakeFingerId();
    r.touch.position = position;
    r.touch.phase = TouchPhase::Began;
    // The last tap is shared by all fingers, and the tiny slack lets a pause of exactly the
    // interval count despite rounding. With the default rules, a touch ending at 1.00 s and
    // another landing 30 pixels away at 1.25 s gives tapCount 2; landing at 1.40 s starts again at
    // 1.
    bool continuesSeries = _lastTap.valid && time - _lastTap.time <= _tapRules.interval + 1e-9 &&
                           (position - _lastTap.position).Length() <= _tapRules.distance;
    r.touch.tapCount = continuesSeries ? _lastTap.tapCount + 1 : 1;
    _touchIndex[PointerKey{pointer, fromMouse}] = _touches.size();
    _touches.push_back(r);
}

void Input::EndTouch(TouchRecord& r, double time, Vec2 position, bool canceled) {
    r.touch.position = position;
    r.touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    r.phaseChanged = true;
    // A canceled touch was no tap, so it breaks the series.
    _lastTap = canceled ? LastTap{} : LastTap{true, time, position, r.touch.tapCount};
}

// The pointer goes stale as soon as _touches grows or loses a record, so it must not be kept past
// BeginTouch or StartFrame.
Input::TouchRecord* Input::FindTouch(uint64_t pointer, bool fromMouse) {
    auto it = _touchIndex.find(PointerKey{pointer, fromMouse});
    return it == _touchIndex.end() ? nullptr : &_touches[it->second];
}

void Input::ReindexTouches() {
    _touchIndex.clear();
    for (size_t i = 0; i < _touches.size(); ++i) _touchIndex[PointerKey{_touches[i].pointer, _touches[i].fromMouse}] = i;
}

// The lowest id no current touch holds: a freed one if any is lower than the next new one.
int Input::TakeFingerId() {
    // With 0, 1 and 2 in use, lifting 0 makes the next new touch 0 again. StartFrame frees an id
    // one refresh after the end, so an id is not reused in the frame that shows it Ended.
    if (!_freeFingerIds.empty()) {
        int id = *_freeFingerIds.begin();
        _freeFingerIds.erase(_freeFingerIds.begin());
        return id;
    }
    return _nextFingerId++;
}

// Valid indexes can differ between frame code and a physics step, as each reads its own list. The
// reference lasts only until the lists are rebuilt, by the next refresh or by TakeTouchForUi.
const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw std::out_of_range("touch " + std::to_string(index) + " asked for, " + std::to_string(TouchCount()) +
                                " present");
    return ReadersTouches()[static_cast<size_t>(index)];
}

const Touch& Input::GetUiTouch(int index) const {
    if (index < 0 || index >= UiTouchCount())
        throw std::out_of_range("touch " + std::to_string(index) + " asked for, " + std::to_string(UiTouchCount()) +
                                " present");
    return _uiTouches[static_cast<size_t>(index)];
}

// A button number out of range reads as not pressed here and in the two methods below, unlike a
// bad touch index, which throws.
bool Input::MouseButton(int button) const {
    return button >= 0 && button < MouseButtonCount && _mouseHeld[static_cast<size_t>(button)];
}

bool Input::MouseButtonDown(int button) const {
    return button >= 0 && button < MouseButtonCount && _mouseDown[static_cast<size_t>(button)];
}

bool Input::MouseButtonUp(int button) const {
    return button >= 0 && button < MouseButtonCount && _mouseUp[static_cast<size_t>(button)];
}

}  // namespace engine
