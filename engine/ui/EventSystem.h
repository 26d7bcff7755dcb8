#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/System.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Canvas;
class World;

// Routes the pointer to the UI. Each frame it reads the mouse and the touches from the world's
// Input system (when there is one) and any pointer events handed to it, hit-tests the canvases and
// calls the handler components: down and up on the object that took the press, a click when the
// release lands on the object that was pressed, drags once the pointer travels dragThreshold
// pixels. It also keeps the currently selected object. A touch from the Input system that begins
// over a control (an object with a down, click or drag handler) is handed to the UI there and
// then (Input::TakeTouchForUi), so the game's world never reads it.
class EventSystem : public System {
public:
    using RaycastHit = UiHit;
    static constexpr int64_t kMousePointer = -1;

    explicit EventSystem(World* world = nullptr);

    static EventSystem* Of(World& world);

    float dragThreshold = 10;
    // Two clicks on the same object closer than this count as a double click.
    float multiClickSeconds = 0.3f;

    // Every raycast-target graphic under the point, topmost first: higher canvas sort order first,
    // then later in the canvas's draw order.
    std::vector<RaycastHit> RaycastAll(Vec2 screenPoint) const;
    // The topmost of those, which is what the pointer talks to: anything under it is blocked.
    std::optional<RaycastHit> Raycast(Vec2 screenPoint) const;
    bool IsPointerOverUi(Vec2 screenPoint) const { return Raycast(screenPoint).has_value(); }

    // Pointer events from outside (the input glue, scripted taps). They are handled in order at the
    // next input poll of the frame loop, or at once by ProcessPending.
    void InjectPointer(Vec2 position, bool down, int64_t pointerId = kMousePointer);
    void InjectPointerMove(Vec2 position, int64_t pointerId = kMousePointer);
    void ProcessPending();

    // Whether the frame loop reads the Input system each frame (on by default).
    bool readInput = true;

    // The live root canvases in drawing order: by sort order, equal ones in hierarchy order.
    std::vector<Canvas*> Canvases() const;
    // Canvases tell the event system when they are enabled; those that were enabled before it
    // existed are found on first use.
    void AddCanvas(Canvas& canvas);

    SceneObject* Selected() const { return _selected.Get(); }
    void SetSelected(SceneObject* object) { _selected = object; }

    void PollInput(World& world) override;

private:
    struct Pending {
        enum class Kind { Down, Move, Up, Cancel } kind;
        Vec2 position;
        int64_t pointerId;
        // A touch of the Input system, which a control that takes the press claims for the UI.
        bool fromInput = false;
    };
    struct Pointer {
        Vec2 position;
        Vec2 pressPosition;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Ref<SceneObject> pressTarget;
        Ref<SceneObject> clickTarget;
        Ref<SceneObject> dragTarget;
        Ref<SceneObject> lastClickTarget;
        double lastClickTime = -1e9;
        int clickCount = 0;
    };
    void ReadInput(World& world);
    void Handle(const Pending& event);
    // Whether a control took the press.
    bool Down(Pointer& p, Vec2 position, int64_t id);
    void Move(Pointer& p, Vec2 position, int64_t id);
    void Up(Pointer& p, Vec2 position, int64_t id);
    PointerEvent MakeEvent(const Pointer& p, Vec2 position, Vec2 delta, int64_t id, SceneObject* hit) const;
    SceneObject* TopmostAt(Vec2 position) const;
    double Now() const;
    void Remember(Canvas& canvas) const;

    World* _world;
    std::deque<Pending> _pending;
    std::map<int64_t, Pointer> _pointers;
    // What the input system showed last frame, to turn its state into events.
    Vec2 _lastMouse;
    mutable std::vector<Ref<Canvas>> _canvases;
    mutable bool _canvasesSeeded = false;
    Ref<SceneObject> _selected;
    bool _callOffPresses = false;
};

}  // namespace engine
