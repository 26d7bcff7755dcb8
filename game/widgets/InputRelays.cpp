/*
 * Turns touches, mouse drags and keys into events or a yes/no answer, and checks the set-up of a
 * collision relay. The circle detector gathers pointer positions into a path and counts loops as
 * its caller polls IsGestureDone. The touch, arrow-key and back-key components instead poll the
 * input system in OnFrame and invoke their events directly. Without an input system they do
 * nothing.
 */
#include "game/widgets/InputRelays.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/CircleGestureDetector.h"
#include "game/widgets/ContactCallbacks.h"

namespace Tromlet {

namespace {
// Samples closer than this to the last one are dropped, in screen pixels.
constexpr float kSampleSpacing = 10;
constexpr size_t kMinSamples = 10;
}  // namespace

// --- circle gesture -------------------------------------------------------------------------------

void CircleGestureDetector::OnCreate() { UseTouch = engine::CurrentPlatform() == engine::Platform::Android; }

// Forgets the loops counted so far as well as the path; places that only clear the path keep the
// count.
void CircleGestureDetector::Reset() {
    _gestureDetector.clear();
    _gestureCount = 0;
}

// Distance is measured from the last kept sample, not the last frame, so slow drags still
// register: at 4 pixels a frame, the third frame (12 pixels) adds one.
void CircleGestureDetector::AddSample(engine::Vec2 p) {
    if (_gestureDetector.empty() || (p - _gestureDetector.back()).Length() > kSampleSpacing) _gestureDetector.push_back(p);
}

void CircleGestureDetector::Sample() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    if (UseTouch) {
        // A second finger breaks the gesture; no finger at all only ends the current path, so a
        // player may lift between two loops.
        if (input->TouchCount() > 1) {
            Reset();
            return;
        }
        if (input->TouchCount() == 0) {
            _gestureDetector.clear();
            return;
        }
        const engine::Touch& touch = input->GetTouch(0);
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            // Lifting the finger starts a new path but keeps the loops drawn so far.
            _gestureDetector.clear();
        } else if (touch.phase == engine::TouchPhase::Moved) {
            AddSample(touch.position);
        }
        return;
    }
    // Unlike lifting a finger, releasing the mouse button also drops the count, so several loops
    // must be drawn in one hold.
    if (input->MouseButtonUp(0)) {
        Reset();
    } else if (input->MouseButton(0)) {
        AddSample(input->MousePosition());
    }
}

// Takes one input sample, then judges the whole path again from its start. It has to be called
// every frame, or releases and parts of the path are missed.
bool CircleGestureDetector::IsGestureDone() {
    Sample();
    const size_t n = _gestureDetector.size();
    if (n < kMinSamples) return false;
    // The newest sample waits for the next call: it may still move the path's last segment.
    engine::Vec2 previous{0, 0};
    _gestureSum = {0, 0};
    _gestureLength = 0;
    // Stops one segment short: 10 samples make 9 segments, of which 8 are measured.
    for (size_t i = 0; i + 2 < n; ++i) {
        engine::Vec2 d = _gestureDetector[i + 1] - _gestureDetector[i];
        _gestureLength += d.Length();
        _gestureSum = _gestureSum + d;
        // A negative dot product means the path turned by more than 90 degrees between two
        // segments, which no smooth circle does; the count is lost too. The first segment is
        // compared with a zero vector and so passes.
        if (previous.x * d.x + previous.y * d.y < 0) {
            Reset();
            return false;
        }
        previous = d;
    }
    engine::Screen screen = engine::RenderSystem::ScreenOf(GetWorld());
    // Sizes scale with the screen: at 1920 x 1080 the path must be longer than 750 pixels while
    // its start and end lie less than 375 apart, which means it came back round.
    int base = (screen.width + screen.height) / 4;
    int half = (screen.width + screen.height) / 8;
    if (_gestureLength > static_cast<float>(base) && _gestureSum.Length() < static_cast<float>(half)) {
        // Only the path starts afresh. The count stays, so once it has reached the goal each
        // further loop also returns true until a Reset.
        _gestureDetector.clear();
        ++_gestureCount;
        return _gestureCount >= NumOfCircleToShow;
    }
    return false;
}

// --- touch detector -------------------------------------------------------------------------------

void TouchDetector::OnFrame() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input || input->TouchCount() == 0) return;
    for (int i = 0; i < input->TouchCount(); ++i) {
        const engine::Touch& touch = input->GetTouch(i);
        // Each matching touch is checked on its own, so two fingers on the object can fire the
        // event twice in a frame.
        if (std::find(PhaseDetections.begin(), PhaseDetections.end(), touch.phase) != PhaseDetections.end())
            CheckHitObject(touch.position);
    }
}

void TouchDetector::CheckHitObject(engine::Vec2 pointer) {
    auto* events = GetWorld().GetSystem<engine::EventSystem>();
    if (!events) return;
    for (const auto& hit : events->RaycastAll(pointer))
        if (hit.object.Get() == &Owner()) Events.Invoke();
}

// --- keys -----------------------------------------------------------------------------------------

void JoystickTrigger::OnFrame() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    const std::pair<engine::Key, engine::UiEvent<>*> order[] = {
        {engine::Key::Left, &LeftEvent},
        {engine::Key::Right, &RightEvent},
        {engine::Key::Up, &UpEvent},
        {engine::Key::Down, &DownEvent},
        {engine::Key::ControllerButton0, &CenterEvent},
    };
    for (const auto& [key, event] : order)
        if (input->KeyDown(key)) {
            event->Invoke();
            return;
        }
}

void EscapeAction::OnFrame() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input || !input->KeyDown(engine::Key::Escape)) return;
    if (!PopupBase::PopupStack.empty() || PopupBase::AlredyTriggerClose) return;
    Events.Invoke();
}

// --- contacts -------------------------------------------------------------------------------------

void CollisionCallback::OnCreate() { _collider = Owner().Get<engine::Collider>(); }

// Only reports a set-up that cannot work; it changes nothing on the collider or this component.
void CollisionCallback::OnFirstFrame() {
    // A collider added after this component is found now.
    if (!_collider) _collider = Owner().Get<engine::Collider>();
    if (!_collider) {
        engine::Log::Error("CollisionCallback on '" + Owner().Name() + "' has no collider to relay");
        return;
    }
    if (_collider->isTrigger) engine::Log::Error("Collider is Trigger, the collision Event will not function");
}

}  // namespace Tromlet
