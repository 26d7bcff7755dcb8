/*
 * Runs the frame loop and owns the scenes, component list, destruction queues, routines and task
 * waits that the loop works through. A frame goes through input, main-thread jobs, physics steps,
 * component hooks, routines and drawing, and only then frees destroyed objects and swaps scenes,
 * so nothing is freed while the hooks of that frame walk the lists. Builders run between
 * BeginBuild and EndBuild, which holds back waking until the outermost one is done; RefreshLive
 * then decides which hooks a component gets. Routines and tasks record a wait when they suspend,
 * and the frame loop resumes them once IsDue accepts it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

World::World(WorldOptions options) : _options(std::move(options)) {
    _time._realClock = _options.realClock;
    _random.Seed(_options.randomSeed);
    // Worlds may nest: the one that was current before is remembered here, and the destructor puts
    // it back.
    _previous = g_current;
    g_current = this;
    // Held outside _scenes, so ReplaceScenes, which unloads just what is in _scenes, leaves the
    // kept objects alone.
    _kept = std::make_unique<Scene>(*this, "KeptAcrossLoads", -1);
    _scenes.push_back(std::make_unique<Scene>(*this, "Untitled", -1));
    _workers = std::make_unique<WorkerPool>(_options.workerThreads);
}

World::~World() {
    _workers.reset();  // no background work may outlive the queue it posts to
    // Has to come before the systems are cleared, because it tells each system about each scene it
    // unloads.
    Shutdown();
    _systems.clear();
    if (g_current == this) g_current = _previous;
}

World* World::Current() { return g_current; }

// --- frame loop ------------------------------------------------------------------------------

void World::Call(Component& c, void (Component::*hook)(), const char* what) {
    // A throwing hook is logged and goes no further, so the remaining components and the rest of
    // the frame still run.
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        Log::Error(c.TypeName() + "." + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(c.TypeName() + "." + what + " failed with an unknown error");
    }
}

// Covers are counted, not flagged: after two BeginCover calls the world stays covered until the
// second EndCover.
void World::BeginCover() { ++_covers; }

void World::EndCover() {
    if (_covers == 0) throw std::logic_error("EndCover without a cover up");
    --_covers;
}

// Only the clocks a player's wall clock would show move on; the systems keep the window, the
// input and the picture alive while the cover's own system runs the cover.
void World::CoveredFrame(float unscaledDeltaTime) {
    float dt = std::max(0.0f, unscaledDeltaTime);
    _time._unscaledDeltaTime = dt;
    // Game time, the frame count, physics, component hooks, routines and jobs all stand still
    // under a cover.
    _time._deltaTime = 0;
    _time._unscaledTime += dt;
    _time._realTime = _options.realClock ? _options.realClock() : _time._realTime + dt;
    for (auto& s : _systems) s->PollInput(*this);
    for (auto& s : _systems) s->Draw(*this);
    for (auto& s : _systems) s->EndFrame(*this);
}

void World::Frame(float unscaledDeltaTime) {
    // World::Current() must name this world while its hooks run. The outer world is restored at
    // the end; when there was none, this world stays current.
    World* outer = g_current;
    g_current = this;
    _inFrame = true;
    // Read once per frame, so a cover raised by a hook takes effect from the next frame, not in
    // the middle of this one.
    _coveredFrame = _covers > 0;
    if (_coveredFrame) {
        CoveredFrame(unscaledDeltaTime);
        _inFrame = false;
        g_current = outer ? outer : this;
        return;
    }

    float dt = std::max(0.0f, unscaledDeltaTime);
    _time._unscaledDeltaTime = dt;
    // Scaling happens here once: a 0.02 s frame at time scale 0.5 adds 0.01 to game time and 0.02
    // to unscaled time.
    _time._deltaTime = dt * _time._timeScale;
    _time._gameTime += _time._deltaTime;
    _time._unscaledTime += dt;
    _time._realTime = _options.realClock ? _options.realClock() : _time._realTime + dt;
    ++_time._frameCount;

    for (auto& s : _systems) s->PollInput(*this);
    // With this option the frame waits for the workers before draining the jobs, so results they
    // have posted are handled in this frame whatever the thread timing.
    if (_options.settleBackgroundWork) _workers->WaitIdle();
    try {
        _jobs.Drain();
    } catch (const std::exception& e) {
        Log::Error(std::string("A main-thread job failed: ") + e.what());
    } catch (...) {
        Log::Error("A main-thread job failed with an unknown error");
    }

    RunPhysicsSteps();

    // The count is taken before the loop and entries are reached by index, because a hook may add
    // components and make the vector reallocate. Those added meanwhile wait for a later pass.
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_live && !c->_started && !c->_destroyed) {
            // Set before the call, so a first-frame hook that throws is not tried again. The
            // physics steps also test this flag, which means a component gets no physics step
            // before its first frame.
            c->_started = true;
            Call(*c, &Component::OnFirstFrame, "OnFirstFrame");
        }
    }
    // Counted again, but a component added by an OnFirstFrame hook is not started yet, so its
    // OnFrame waits until the next frame.
    n = _components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_live && c->_started && !c->_destroyed) Call(*c, &Component::OnFrame, "OnFrame");
    }
    RunRoutines(false);
    RunTaskWaits(false);
    n = _components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_live && c->_started && !c->_destroyed) Call(*c, &Component::OnAfterFrame, "OnAfterFrame");
    }
    for (auto& s : _systems) s->Draw(*this);
    // Second pass, for waits on the end of the frame only; it comes after drawing, so those
    // routines resume with the picture already drawn.
    RunRoutines(true);
    RunTaskWaits(true);

    // Objects destroyed during the frame go first, so a scene change below does not meet them
    // again through the queue.
    FlushDestroyed();
    AdvanceBackgroundLoads();
    if (_pendingLoad >= 0) {
        int index = _pendingLoad;
        // Cleared before the load: a LoadScene call made by the new scene's builder or waking
        // components is then kept for the next frame. Within one frame the last request wins.
        _pendingLoad = -1;
        ReplaceScenes(index);
    }
    // Frees what the scene change itself caused to be destroyed, for example by a component that
    // destroys its object on waking.
    FlushDestroyed();
    for (auto& s : _systems) s->EndFrame(*this);

    _inFrame = false;
    g_current = outer ? outer : this;
}

void World::RunPhysicsSteps() {
    const float step = _time.PhysicsStep();
    // Left-over time carries over to later frames. With a step of 0.02, a frame of 0.05 runs two
    // steps and leaves 0.01; another 0.05 makes 0.06 and runs three, if the step limit allows.
    _physicsAccumulator += _time._deltaTime;
    int steps = 0;
    while (_physicsAccumulator + 1e-6 >= step && steps < _options.maxPhysicsStepsPerFrame) {
        // While this is set, Time::DeltaTime() returns the step length instead of the frame's
        // delta.
        _time._inPhysicsStep = true;
        size_t n = _components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = _components[i];
            if (c && c->_live && c->_started && !c->_destroyed) Call(*c, &Component::OnPhysicsStep, "OnPhysicsStep");
        }
        for (auto& s : _systems) s->Simulate(*this, step);
        _time._inPhysicsStep = false;
        _physicsAccumulator -= step;
        ++steps;
    }
    // When the limit is reached with a whole step still owed, the backlog is dropped, so one slow
    // frame does not burden the following ones with catch-up steps.
    if (steps == _options.maxPhysicsStepsPerFrame && _physicsAccumulator >= step) _physicsAccumulator = 0;
    // The slack in the loop condition can let a step run on slightly too little time, which leaves
    // a tiny negative remainder.
    if (_physicsAccumulator < 0) _physicsAccumulator = 0;
}

void World::Quit() {
    if (_quitCalled) return;
    // Set before the hooks, so an OnQuit that calls Quit again returns at once.
    _quitCalled = true;
    _quitRequested = true;
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_awake && !c->_destroyed) Call(*c, &Component::OnQuit, "OnQuit");
    }
}

void World::Shutdown() {
    if (_shutDown) return;
    Quit();
    _shutDown = true;
    FlushDestroyed();
    std::vector<std::unique_ptr<Scene>> all = std::move(_scenes);
    _scenes.clear();
    all.push_back(std::move(_kept));
    for (auto& scene : all) {
        // Systems hear of the unloading while the scene's objects still exist and before their
        // destruction hooks run.
        for (auto& s : _systems) s->SceneUnloading(*this, *scene);
        for (auto& root : scene->_roots) {
            root->MarkDestroyed();
            CallDestroyHooks(*root);
        }
    }
    // The list holds raw pointers, so the destroyed components must leave it before the scenes
    // that own them are freed.
    CompactComponents();
    all.clear();
    // Fresh empty scenes keep ActiveScene and LoadedScenes usable after the shutdown, since
    // ActiveScene dereferences the last entry of _scenes.
    _kept = std::make_unique<Scene>(*this, "KeptAcrossLoads", -1);
    _scenes.push_back(std::make_unique<Scene>(*this, "Untitled", -1));
    // A coroutine handle does not free its frame, so routines that are still suspended are
    // destroyed by hand.
    for (auto& r : _routines)
        if (r->root) {
            r->root.destroy();
            r->root = {};
        }
    _routines.clear();
}

// --- scenes ----------------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    _sceneBuilders[buildIndex] = {std::move(name), std::move(builder)};
}

void World::LoadScene(int buildIndex) {
    // Checked at the call, so a wrong index throws to the caller and not later, when the frame
    // loop performs the load.
    if (!HasScene(buildIndex)) throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    // Inside a frame the current scene's components are still being called, so the switch waits
    // for the end of that frame.
    if (_inFrame) {
        _pendingLoad = buildIndex;
    } else {
        FlushDestroyed();
        ReplaceScenes(buildIndex);
    }
}

std::shared_ptr<SceneLoad> World::LoadSceneInBackground(int buildIndex, bool allowActivation) {
    if (!HasScene(buildIndex)) throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    auto load = std::make_shared<SceneLoad>();
    load->_index = buildIndex;
    load->_allowActivation = allowActivation;
    _backgroundLoads.push_back(load);
    return load;
}

void World::AdvanceBackgroundLoads() {
    if (_backgroundLoads.empty()) return;
    auto load = _backgroundLoads.front();  // one at a time, in the order asked
    // Progress is paced by frames. With backgroundLoadFrames at 3, each call adds 0.3, giving 0.3,
    // 0.6 and 0.9; the fourth call can activate the scene. The max keeps a setting of 0 from
    // dividing by zero.
    const float perFrame = 0.9f / std::max(1, _options.backgroundLoadFrames);
    if (load->_progress < 0.9f) {
        load->_progress = std::min(0.9f, load->_progress + perFrame);
        // Snaps a sum that rounding left just short of 0.9, which would otherwise cost one more
        // frame.
        if (load->_progress > 0.9f - 1e-4f) load->_progress = 0.9f;
        return;
    }
    // A load held back this way stays at the front of the queue, so the loads behind it wait as
    // well.
    if (!load->_allowActivation) return;
    // Taken off the queue before the scene is built; the local shared_ptr keeps the record alive
    // for the two writes after the build.
    _backgroundLoads.erase(_backgroundLoads.begin());
    ReplaceScenes(load->_index);
    load->_progress = 1.0f;
    load->_done = true;
}

void World::ReplaceScenes(int buildIndex) {
    auto& [name, builder] = _sceneBuilders.at(buildIndex);
    std::vector<std::unique_ptr<Scene>> old = std::move(_scenes);
    _scenes.clear();
    for (auto& scene : old) {
        for (auto& s : _systems) s->SceneUnloading(*this, *scene);
        for (auto& root : scene->_roots) {
            root->MarkDestroyed();
            CallDestroyHooks(*root);
        }
    }
    CompactComponents();
    old.clear();

    _scenes.push_back(std::make_unique<Scene>(*this, name, buildIndex));
    Scene& scene = *_scenes.back();
    BeginBuild();
    // If the builder throws a standard exception, the objects made so far stay: EndBuild still
    // wakes them and the listeners are still told of the scene.
    try {
        builder(scene);
    } catch (const std::exception& e) {
        Log::Error("Building scene " + name + " failed: " + e.what());
    }
    EndBuild();
    // Works on a copy, so a listener may add or remove listeners; one removed during the round is
    // still called in it.
    auto listeners = _sceneLoadedListeners;
    for (auto& [id, listener] : listeners) listener(scene);
}

int World::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    int id = _nextListenerId++;
    _sceneLoadedListeners[id] = std::move(listener);
    return id;
}

void World::RemoveSceneLoadedListener(int id) { _sceneLoadedListeners.erase(id); }

Scene& World::ActiveScene() { return *_scenes.back(); }

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes) out.push_back(s.get());
    // Comes last, so FindObject prefers a match in an ordinary scene to one among the kept
    // objects.
    if (_kept) out.push_back(_kept.get());
    return out;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    SceneObject& o = ActiveScene().Create(std::move(name), parent);
    // Cleared even while a builder is running, so this object's own flag does not hold back
    // components added to it.
    o._underConstruction = false;
    return o;
}

SceneObject* World::FindObject(std::string_view path) const {
    for (Scene* s : LoadedScenes())
        if (SceneObject* o = s->Find(path)) return o;
    return nullptr;
}

// --- templates -------------------------------------------------------------------------------

void World::RegisterTemplate(std::string address, TemplateBuilder builder) {
    _templates[std::move(address)] = std::move(builder);
}

SceneObject& World::Instantiate(const std::string& address, SceneObject* parent) {
    auto it = _templates.find(address);
    if (it == _templates.end()) throw std::out_of_range("no template at address " + address);
    TemplateBuilder builder = it->second;  // a builder may register further templates
    BeginBuild();
    SceneObject* root = nullptr;
    try {
        root = parent ? &parent->GetScene().Create(address, parent) : &ActiveScene().Create(address);
        builder(*root);
    } catch (...) {
        // The build depth has to come down before the exception leaves, or later builds would
        // never count as outermost and their components would never wake.
        EndBuild();
        throw;
    }
    EndBuild();
    return *root;
}

void World::NoteConstructed(SceneObject& o) {
    o._underConstruction = true;
    // Stored as a Ref, which tests false in EndBuild if the object was destroyed before the build
    // ended.
    _constructed.emplace_back(&o);
}

// The outermost builder has returned: what it made wakes, in the order it was made.
void World::EndBuild() {
    // When a scene builder calls Instantiate, the depth goes from 2 to 1 here and nothing wakes;
    // the scene's own EndBuild reaches 0 and wakes everything.
    if (--_buildDepth > 0) return;
    // Moved out first, because a waking component may call Instantiate, and that build needs an
    // empty list of its own.
    std::vector<Ref<SceneObject>> made = std::move(_constructed);
    _constructed.clear();
    // All flags are cleared before the first component wakes, since a flag on an ancestor also
    // keeps its descendants asleep.
    for (auto& o : made)
        if (o) o->_underConstruction = false;
    // A component that wakes may destroy its object: the rest of that object then stays asleep.
    for (auto& o : made)
        for (size_t i = 0; o && i < o->_components.size(); ++i) RefreshLive(*o->_components[i]);
}

// --- components and destruction --------------------------------------------------------------

void World::RegisterComponent(Component& c) { _components.push_back(&c); }

// Brings a component's hooks in line with its current state and can be called after any change: it
// does nothing when the state is already right. OnCreate comes once, then OnEnabled and OnDisabled
// alternate as live changes.
void World::RefreshLive(Component& c) {
    if (!c._awake) {
        if (c._destroyed || !c._owner->ActiveInHierarchy() || c._owner->UnderConstruction()) return;
        // Set before the hook, so an OnCreate that toggles its own object and comes back here does
        // not run twice.
        c._awake = true;
        Call(c, &Component::OnCreate, "OnCreate");
    }
    // Worked out after OnCreate, which may have disabled or destroyed the component; it then gets
    // no OnEnabled.
    bool live = !c._destroyed && c._enabled && c._owner->ActiveInHierarchy();
    // An inactive object stops its routines for good, whereas merely disabling the component
    // leaves them running.
    if (!c._owner->ActiveInHierarchy()) StopAllRoutines(c);
    if (live == c._live) return;
    c._live = live;
    if (live)
        Call(c, &Component::OnEnabled, "OnEnabled");
    else
        Call(c, &Component::OnDisabled, "OnDisabled");
}

void World::RefreshLiveTree(SceneObject& o) {
    for (size_t i = 0; i < o._components.size(); ++i) RefreshLive(*o._components[i]);
    for (size_t i = 0; i < o._children.size(); ++i) RefreshLiveTree(*o._children[i]);
}

void World::QueueDestroy(SceneObject& o) {
    // Marked at once but only queued for freeing, so pointers held by hooks further up the call
    // stack stay valid until the flush.
    o.MarkDestroyed();
    _destroyedObjects.push_back(&o);
}

void World::QueueDestroy(Component& c) {
    c._destroyed = true;
    // RunRoutines checks this cell, so clearing it makes the component count as gone before its
    // memory is freed.
    c._life->target = nullptr;
    StopAllRoutines(c);
    _destroyedComponents.push_back(&c);
}

void World::CallDestroyHooks(Component& c) {
    // Hooks can be reached both through a scene unload and through the destruction queue; this
    // flag lets them run once.
    if (c._destructionCalled) return;
    c._destructionCalled = true;
    if (!c._awake) return;  // it never woke, so it has nothing to take down
    if (c._live) {
        c._live = false;
        Call(c, &Component::OnDisabled, "OnDisabled");
    }
    Call(c, &Component::OnDestroyed, "OnDestroyed");
}

void World::CallDestroyHooks(SceneObject& o) {
    for (size_t i = 0; i < o._components.size(); ++i) CallDestroyHooks(*o._components[i]);
    for (size_t i = 0; i < o._children.size(); ++i) CallDestroyHooks(*o._children[i]);
}

// Shifts the entries, so it must not run while a loop is walking _components by index; Frame
// reaches it only after its component loops.
void World::CompactComponents() {
    _components.erase(std::remove_if(_components.begin(), _components.end(),
                                     [](Component* c) { return c == nullptr || c->_destroyed; }),
                      _components.end());
}

void World::FlushDestroyed() {
    // Destruction hooks may destroy further objects, so rounds repeat until both queues stay
    // empty.
    while (!_destroyedObjects.empty() || !_destroyedComponents.empty()) {
        std::vector<SceneObject*> objects = std::move(_destroyedObjects);
        std::vector<Component*> components = std::move(_destroyedComponents);
        _destroyedObjects.clear();
        _destroyedComponents.clear();

        // An object whose ancestor also goes is freed with that ancestor.
        std::set<SceneObject*> queued(objects.begin(), objects.end());
        // Tells whether an object or one of its ancestors is queued. If a panel, its child button
        // and a component on that button are all queued, only the panel is handled: it takes the
        // other two with it.
        auto coveredBy = [&](SceneObject* o) {
            for (SceneObject* p = o; p; p = p->_parent)
                if (queued.count(p)) return true;
            return false;
        };
        std::vector<SceneObject*> roots;
        for (SceneObject* o : objects) {
            bool ancestorQueued = false;
            for (SceneObject* p = o->_parent; p; p = p->_parent)
                if (queued.count(p)) ancestorQueued = true;
            // Also drops duplicates, because an object queued twice would otherwise be detached
            // and freed twice.
            if (!ancestorQueued && std::find(roots.begin(), roots.end(), o) == roots.end()) roots.push_back(o);
        }
        std::vector<Component*> lone;
        for (Component* c : components)
            if (!coveredBy(c->_owner) && std::find(lone.begin(), lone.end(), c) == lone.end()) lone.push_back(c);

        // All hooks of the round run before anything is freed, so a hook can still reach other
        // objects destroyed in the same round.
        for (SceneObject* o : roots) CallDestroyHooks(*o);
        for (Component* c : lone) CallDestroyHooks(*c);
        CompactComponents();
        for (Component* c : lone) {
            auto& list = c->_owner->_components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        for (SceneObject* o : roots) o->DetachFromOwner().reset();
    }
}

// --- routines --------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& host, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    if (host.IsDestroyed() || !host.Owner().ActiveInHierarchy()) {
        Log::Warning("Routine " + name + " of " + host.TypeName() +
                     " could not be started because its object is inactive or destroyed.");
        return {};
    }
    auto record = std::make_shared<RoutineRecord>();
    record->id = _nextRoutineId++;
    record->name = std::move(name);
    record->host = &host;
    record->hostCell = host.LifeCellOf();
    record->root = routine.Release();
    record->current = record->root;
    // Needed before the first resume: a routine awaiting a task passes this record on to
    // SuspendRoutine.
    record->root.promise().record = record.get();
    // Listed before it first runs, so a StopAllRoutines call made from its opening stretch finds
    // it.
    _routines.push_back(record);
    RoutineHandle handle(record);
    // Runs at once up to the first wait. A routine without waits is finished, and its frame freed,
    // before the handle is returned.
    ResumeRoutine(*record);
    return handle;
}

void World::FinishRoutine(RoutineRecord& r) {
    if (!r.root) return;
    // An error is logged only for a routine that ran to its end, not for one that was stopped.
    if (r.finished && r.root.promise().error) {
        try {
            std::rethrow_exception(r.root.promise().error);
        } catch (const std::exception& e) {
            Log::Error("Routine " + r.name + " failed: " + e.what());
        } catch (...) {
            Log::Error("Routine " + r.name + " failed with an unknown error");
        }
    }
    r.root.destroy();
    r.root = {};
    r.current = {};
}

void World::ResumeRoutine(RoutineRecord& r) {
    // Marks the frame as executing. A routine that stops itself is then only flagged by
    // StopRoutine, and its frame is destroyed below, once resume has returned.
    r.running = true;
    r.wait = RoutineWait::None;
    r.current.resume();
    r.running = false;
    if (r.finished || r.stopped) FinishRoutine(r);
}

void World::StopRoutine(const RoutineHandle& handle) {
    auto r = handle.Lock();
    if (!r || r->finished || r->stopped) return;
    r->stopped = true;
    if (!r->running) FinishRoutine(*r);
}

void World::StopRoutines(Component& host, std::string_view name) {
    for (size_t i = 0; i < _routines.size(); ++i) {
        auto r = _routines[i];
        if (r->host == &host && r->name == name && !r->finished && !r->stopped) StopRoutine(RoutineHandle(r));
    }
}

void World::StopAllRoutines(Component& host) {
    for (size_t i = 0; i < _routines.size(); ++i) {
        auto r = _routines[i];
        if (r->host == &host && !r->finished && !r->stopped) StopRoutine(RoutineHandle(r));
    }
}

size_t World::RunningRoutineCount() const {
    return std::count_if(_routines.begin(), _routines.end(),
                         [](auto& r) { return !r->finished && !r->stopped; });
}

void World::SuspendRoutine(RoutineRecord* record, const WaitRequest& request) {
    if (!record) return;
    record->wait = request.kind;
    // IsDue compares this with the current frame, which keeps a wait from ending in the frame it
    // began.
    record->suspendedFrame = _time._frameCount;
    record->condition = request.condition;
    // Stored as a moment on the matching clock: a wait of 1.5 begun at game time 10 is due at
    // 11.5, and does not come nearer while the time scale is 0.
    if (request.kind == RoutineWait::GameSeconds) record->resumeAt = _time._gameTime + request.seconds;
    if (request.kind == RoutineWait::RealSeconds) record->resumeAt = _time._realTime + request.seconds;
}

bool World::IsDue(const WaitRequest& req, double resumeAt, uint64_t frame, bool endOfFrame) const {
    // Tested before the frame check, so a wait for the end of the frame begun in OnFrame is over
    // after drawing in the same frame.
    if (endOfFrame) return req.kind == RoutineWait::EndOfFrame;
    // A NextFrame wait begun in frame 7 is refused for the rest of frame 7 and accepted in frame
    // 8.
    if (frame >= _time._frameCount) return false;
    // Frame times arrive as floats (0.02 is a hair short), so a sum of them may fall just below
    // the wait; the same microsecond of slack as the physics steps keeps waits on their frame.
    constexpr double slack = 1e-6;
    switch (req.kind) {
        case RoutineWait::NextFrame: return true;
        case RoutineWait::GameSeconds: return _time._gameTime + slack >= resumeAt;
        case RoutineWait::RealSeconds: return _time._realTime + slack >= resumeAt;
        case RoutineWait::Condition: return !req.condition || req.condition();
        default: return false;
    }
}

void World::RunRoutines(bool endOfFrame) {
    // Routines started by a resumed routine are added past this count and have already run their
    // first stretch, so this pass skips them.
    size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        auto r = _routines[i];
        if (r->finished || r->stopped || r->running || !r->root) continue;
        // The cell is tested before the host is touched, since the raw host pointer may refer to a
        // component that has been freed.
        if (!r->hostCell || !static_cast<LifeCell*>(r->hostCell.get())->target ||
            !r->host->Owner().ActiveInHierarchy()) {
            StopRoutine(RoutineHandle(r));
            continue;
        }
        WaitRequest req{r->wait, 0, r->condition};
        bool due = false;
        try {
            due = IsDue(req, r->resumeAt, r->suspendedFrame, endOfFrame);
        } catch (const std::exception& e) {
            Log::Error("Routine " + r->name + " condition failed: " + e.what());
            StopRoutine(RoutineHandle(r));
            continue;
        }
        if (due) ResumeRoutine(*r);
    }
    // A stopped record that still has its frame stays listed until that frame has been destroyed.
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                   [](auto& r) { return (r->finished || r->stopped) && !r->root; }),
                    _routines.end());
}

// Unlike a routine, a task wait has no host component, so destroying or deactivating an object
// does not end it.
void World::SuspendTask(coro::coroutine_handle<> h, const WaitRequest& request) {
    TaskWait w{h, request, 0, _time._frameCount};
    if (request.kind == RoutineWait::GameSeconds) w.resumeAt = _time._gameTime + request.seconds;
    if (request.kind == RoutineWait::RealSeconds) w.resumeAt = _time._realTime + request.seconds;
    _taskWaits.push_back(std::move(w));
}

void World::RunTaskWaits(bool endOfFrame) {
    if (_taskWaits.empty()) return;
    std::vector<TaskWait> waiting = std::move(_taskWaits);
    _taskWaits.clear();
    std::vector<coro::coroutine_handle<>> due;
    std::vector<TaskWait> still;
    for (auto& w : waiting) {
        if (IsDue(w.request, w.resumeAt, w.frame, endOfFrame))
            due.push_back(w.handle);
        else
            still.push_back(std::move(w));
    }
    // Keep the not-yet-due ones ahead of anything the resumed tasks add.
    still.insert(still.end(), std::make_move_iterator(_taskWaits.begin()), std::make_move_iterator(_taskWaits.end()));
    _taskWaits = std::move(still);
    for (auto h : due) {
        // The list is set aside around each resume, so waits added by the resumed task collect in
        // an empty list and then join behind the older ones.
        std::vector<TaskWait> before = std::move(_taskWaits);
        _taskWaits.clear();
        h.resume();
        before.insert(before.end(), std::make_move_iterator(_taskWaits.begin()), std::make_move_iterator(_taskWaits.end()));
        _taskWaits = std::move(before);
    }
}

}  // namespace engine
