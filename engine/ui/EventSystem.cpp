/*
 * Turns touches, the mouse and injected pointers into press, drag and click calls on UI objects.
 * PollInput queues input as Pending entries, and ProcessPending passes them in order to Handle,
 * which runs Down, Move and Up on the state kept for each pointer id. Targets come from a raycast
 * over the live root canvases, followed by a climb from the hit object to the nearest one with a
 * fitting handler. Handlers may destroy objects, so a press keeps its targets as Ref and tests
 * them before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

template <class H>
std::vector<H*> LiveHandlers(SceneObject& object) {
    std::vector<H*> out;
    for (auto& c : object.Components())
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}

// The nearest object, from `from` upward, with a live handler of the kind.
template <class H>
SceneObject* HandlerObject(SceneObject* from) {
    // The climb lets a part without a handler stand for its owner: a press on a label inside a
    // button finds the button.
    for (SceneObject* o = from; o; o = o->Parent())
        if (!o->IsDestroyed() && !LiveHandlers<H>(*o).empty()) return o;
    return nullptr;
}

// Calls every handler of the kind on the object; a handler may destroy it, which ends the round.
template <class H, class Fn>
void Execute(const Ref<SceneObject>& target, Fn call) {
    if (!target) return;
    for (H* h : LiveHandlers<H>(*target)) {
        if (!target) return;
        // The list was made before the round began, so the component is tested again: an earlier
        // handler may have disabled it.
        auto* component = dynamic_cast<Component*>(h);
        if (component && component->IsActiveAndEnabled()) call(*h);
    }
}

}  // namespace

EventSystem::EventSystem(World* world) : _world(world ? world : World::Current()) {}

namespace {

// Scene position, then sibling positions from the root down: compared, they give hierarchy order.
std::vector<int> HierarchyKey(const SceneObject& object, const std::vector<Scene*>& scenes) {
    // The second child of the first root in the first scene gets {0, 0, 1}. Its parent's key {0,
    // 0} is a prefix of that and compares as smaller, so parents come before their children. A
    // scene missing from the list counts as last.
    std::vector<int> key;
    for (const SceneObject* o = &object; o; o = o->Parent()) key.push_back(o->SiblingIndex());
    auto scene = std::find(scenes.begin(), scenes.end(), &object.GetScene());
    key.push_back(static_cast<int>(scene - scenes.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void EventSystem::AddCanvas(Canvas& canvas) { Remember(canvas); }

void EventSystem::Remember(Canvas& canvas) const {
    // Both the first search of the world and AddCanvas can bring the same canvas, and a second
    // entry would have its hits collected twice.
    for (const Ref<Canvas>& c : _canvases)
        if (c.Get() == &canvas) return;
    _canvases.emplace_back(&canvas);
}

std::vector<Canvas*> EventSystem::Canvases() const {
    if (!_world) return {};
    // The world is searched only once, for canvases enabled before this system was there to be
    // told; later ones arrive through AddCanvas.
    if (!_canvasesSeeded) {
        for (Canvas* c : _world->FindAll<Canvas>(true)) Remember(*c);
        _canvasesSeeded = true;
    }
    // Entries whose canvas is gone must go first, as the loop below uses each Ref without a test.
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    std::vector<std::pair<std::vector<int>, Canvas*>> live;
    std::vector<Scene*> scenes = _world->LoadedScenes();
    for (const Ref<Canvas>& c : _canvases)
        if (c->IsActiveAndEnabled() && c->IsRoot()) live.emplace_back(HierarchyKey(c->Owner(), scenes), c.Get());
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        if (a.second->SortOrder() != b.second->SortOrder()) return a.second->SortOrder() < b.second->SortOrder();
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    for (auto& entry : live) out.push_back(entry.second);
    return out;
}

EventSystem* EventSystem::Of(World& world) { return world.GetSystem<EventSystem>(); }

double EventSystem::Now() const { return _world ? _world->GetTime().UnscaledTime() : 0.0; }

std::vector<EventSystem::RaycastHit> EventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<RaycastHit> hits;
    if (!_world) return hits;
    int canvasIndex = 0;
    for (Canvas* canvas : Canvases())
        CollectUiHits(canvas->Owner(), screenPoint, canvas->SortOrder(), canvasIndex++, hits);
    // Canvases come in drawing order, so the sort runs backwards to put the topmost hit first.
    // canvasIndex parts canvases of equal sortOrder, and drawIndex decides only within one canvas.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.drawIndex > b.drawIndex;
    });
    return hits;
}

std::optional<EventSystem::RaycastHit> EventSystem::Raycast(Vec2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

void EventSystem::InjectPointer(Vec2 position, bool down, int64_t pointerId) {
    _pending.push_back({down ? Pending::Kind::Down : Pending::Kind::Up, position, pointerId});
}

void EventSystem::InjectPointerMove(Vec2 position, int64_t pointerId) {
    _pending.push_back({Pending::Kind::Move, position, pointerId});
}

void EventSystem::ProcessPending() {
    while (!_pending.empty()) {
        // The entry is copied and removed before it is handled, so a handler may inject further
        // events; this same loop delivers them.
        Pending event = _pending.front();
        _pending.pop_front();
        Handle(event);
    }
}

void EventSystem::PollInput(World& world) {
    _world = &world;
    if (world.IsCovered()) {
        // The input belongs to the cover. Presses under way are called off once the game runs
        // again, so nothing under the cover is clicked by a press that began or ended while it
        // was up, and no handler runs while the game stands still.
        _pending.clear();
        _callOffPresses = true;
        // Keeps up with the mouse while covered, so that its travel in that time is not taken for
        // a move afterwards.
        if (Input* input = world.GetSystem<Input>()) _lastMouse = input->MousePosition();
        return;
    }
    if (_callOffPresses) {
        _callOffPresses = false;
        for (auto& [id, p] : _pointers) {
            if (!p.down) continue;
            // Up still sends OnPointerUp, and OnEndDrag for a drag under way, so handlers can
            // return to rest; only the click is left out. Passing the pointer's own position keeps
            // Up from sending a last move.
            p.eligibleForClick = false;
            Up(p, p.position, id);
        }
    }
    // With readInput off, injected events are still processed below.
    if (readInput) ReadInput(world);
    ProcessPending();
}

void EventSystem::ReadInput(World& world) {
    Input* input = world.GetSystem<Input>();
    if (!input) return;
    for (int i = 0; i < input->UiTouchCount(); ++i) {
        const Touch& t = input->GetUiTouch(i);
        switch (t.phase) {
        // Pushed directly rather than through InjectPointer to set fromInput, which lets Handle
        // take the touch for the UI.
        case TouchPhase::Began: _pending.push_back({Pending::Kind::Down, t.position, t.fingerId, true}); break;
        case TouchPhase::Moved: InjectPointerMove(t.position, t.fingerId); break;
        case TouchPhase::Ended: InjectPointer(t.position, false, t.fingerId); break;
        case TouchPhase::Canceled: _pending.push_back({Pending::Kind::Cancel, t.position, t.fingerId}); break;
        case TouchPhase::Stationary: break;
        }
    }
    if (input->MouseActsAsTouch()) return;  // the left button already came as a finger
    Vec2 mouse = input->MousePosition();
    // Press is queued before release, so a click that starts and ends within one frame still
    // arrives as both, in order. No move is needed beside either, as each carries its position.
    if (input->MouseButtonDown(0)) InjectPointer(mouse, true, kMousePointer);
    else if (input->MouseButton(0) && !(mouse == _lastMouse)) InjectPointerMove(mouse, kMousePointer);
    if (input->MouseButtonUp(0)) InjectPointer(mouse, false, kMousePointer);
    _lastMouse = mouse;
}

void EventSystem::Handle(const Pending& event) {
    // The entry stays after release, because the next Down needs its last click target and time to
    // count repeated clicks.
    Pointer& p = _pointers[event.pointerId];
    switch (event.kind) {
    case Pending::Kind::Down:
        if (p.down) Up(p, p.position, event.pointerId);  // a lost release: finish the old press first
        // Down returns false when nothing under the finger handles presses, clicks or drags, and
        // then the touch is not taken.
        if (Down(p, event.position, event.pointerId) && event.fromInput && _world)
            if (Input* input = _world->GetSystem<Input>()) input->TakeTouchForUi(static_cast<int>(event.pointerId));
        break;
    case Pending::Kind::Move: Move(p, event.position, event.pointerId); break;
    case Pending::Kind::Cancel:
        // A cancelled pointer ends like a release, but without a click.
        p.eligibleForClick = false;
        [[fallthrough]];
    case Pending::Kind::Up:
        if (p.down) Up(p, event.position, event.pointerId);
        break;
    }
}

SceneObject* EventSystem::TopmostAt(Vec2 position) const {
    auto top = Raycast(position);
    return top ? top->object.Get() : nullptr;
}

PointerEvent EventSystem::MakeEvent(const Pointer& p, Vec2 position, Vec2 delta, int64_t id, SceneObject* hit) const {
    PointerEvent e;
    e.position = position;
    e.pressPosition = p.pressPosition;
    e.delta = delta;
    e.pointerId = id;
    e.clickCount = p.clickCount;
    e.hit = hit;
    e.pressed = p.pressTarget;
    e.dragging = p.dragging;
    return e;
}

bool EventSystem::Down(Pointer& p, Vec2 position, int64_t id) {
    p.position = p.pressPosition = position;
    p.down = true;
    p.dragging = false;
    SceneObject* hit = TopmostAt(position);
    Ref<SceneObject> hitRef(hit);

    SceneObject* downTarget = HandlerObject<PointerDownHandler>(hit);
    SceneObject* clickTarget = HandlerObject<ClickHandler>(hit);
    // The object that is told of the press is also the one told of the release; without a press
    // handler, the click object takes that role.
    p.pressTarget = downTarget ? downTarget : clickTarget;
    p.clickTarget = clickTarget;
    p.dragTarget = HandlerObject<DragHandler>(hit);
    p.eligibleForClick = true;
    // The time runs from the last click to this press. Three quick clicks on one object count 1,
    // 2, 3; a different object or a longer pause starts again at 1.
    bool again = clickTarget && p.lastClickTarget.Get() == clickTarget && Now() - p.lastClickTime < multiClickSeconds;
    p.clickCount = again ? p.clickCount + 1 : 1;

    SceneObject* selectable = nullptr;
    for (SceneObject* o = hit; o && !selectable; o = o->Parent())
        if (auto* s = o->Get<Selectable>(); s && s->IsActiveAndEnabled() && s->IsInteractable()) selectable = o;
    SetSelected(selectable);

    PointerEvent e = MakeEvent(p, position, {}, id, hitRef.Get());
    Execute<PointerDownHandler>(Ref<SceneObject>(downTarget), [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    return downTarget || clickTarget || p.dragTarget;
}

void EventSystem::Move(Pointer& p, Vec2 position, int64_t id) {
    // delta covers this step alone, while a drag starts by the distance from the press point, so
    // slow movement adds up: with a threshold of 10, steps of 4 along a line start it at the
    // third, at 12.
    Vec2 delta = position - p.position;
    p.position = position;
    if (!p.down) return;
    // Over-the-pointer is looked up only when someone will be told.
    bool starts = !p.dragging && p.dragTarget && (position - p.pressPosition).Length() >= dragThreshold;
    if (!starts && !p.dragging) return;
    Ref<SceneObject> hit(TopmostAt(position));
    if (starts) {
        p.dragging = true;
        PointerEvent begin = MakeEvent(p, position, delta, id, hit.Get());
        Execute<DragHandler>(p.dragTarget, [&](DragHandler& h) { h.OnBeginDrag(begin); });
        // Someone else took the drag (a scroll view under a button): the press is over, no click.
        if (p.pressTarget && !(p.pressTarget == p.dragTarget)) {
            PointerEvent up = MakeEvent(p, position, delta, id, hit.Get());
            Execute<PointerUpHandler>(p.pressTarget, [&](PointerUpHandler& h) { h.OnPointerUp(up); });
            // With the target cleared, the later Up does not send OnPointerUp a second time.
            p.pressTarget.Reset();
            p.eligibleForClick = false;
        }
    }
    // The move that starts a drag also sends OnDrag, right after OnBeginDrag and with the same
    // delta. The event is built anew because pressTarget may have been cleared above.
    PointerEvent e = MakeEvent(p, position, delta, id, hit.Get());
    Execute<DragHandler>(p.dragTarget, [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(Pointer& p, Vec2 position, int64_t id) {
    // The last stretch goes through Move first: it reaches the drag handlers, and may itself start
    // a drag that calls off the click.
    if (!(position == p.position)) Move(p, position, id);
    Ref<SceneObject> hit(TopmostAt(position));
    PointerEvent e = MakeEvent(p, position, {}, id, hit.Get());
    Execute<PointerUpHandler>(p.pressTarget, [&](PointerUpHandler& h) { h.OnPointerUp(e); });

    // Read after the OnPointerUp calls, which may have destroyed the object; the Ref then gives
    // null and no click follows.
    SceneObject* releaseHit = hit.Get();
    SceneObject* releaseClick = HandlerObject<ClickHandler>(releaseHit);
    // Both ends of the press must climb to the same click object, so pressing a button's label and
    // releasing on its icon still clicks. A drag handled by the press target itself does not
    // prevent the click.
    if (p.eligibleForClick && p.clickTarget && p.clickTarget.Get() == releaseClick) {
        p.lastClickTarget = p.clickTarget;
        p.lastClickTime = Now();
        Execute<ClickHandler>(p.clickTarget, [&](ClickHandler& h) { h.OnPointerClick(e); });
    }
    if (p.dragging) Execute<DragHandler>(p.dragTarget, [&](DragHandler& h) { h.OnEndDrag(e); });
    p.down = false;
    p.dragging = false;
    p.pressTarget.Reset();
    p.clickTarget.Reset();
    p.dragTarget.Reset();
}

}  // namespace engine
