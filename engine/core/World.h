#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"

namespace engine {

// A scene being loaded in the background. Progress climbs to 0.9 and waits there until the
// activation is allowed; then the scene replaces the current one and the load is done.
class SceneLoad {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool ActivationAllowed() const { return _allowActivation; }
    void AllowActivation(bool allow) { _allowActivation = allow; }
    int BuildIndex() const { return _index; }

private:
    friend class World;
    int _index = 0;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
};

struct WorldOptions {
    // Most physics steps taken in one frame; a longer stall drops the excess time.
    int maxPhysicsStepsPerFrame = 8;
    // Frames a background scene load takes to reach 0.9.
    int backgroundLoadFrames = 3;
    // Worker threads for background work.
    int workerThreads = 2;
    // Real time source; empty: real time advances with the frame times given to Frame (headless).
    std::function<double()> realClock;
    // Each frame first waits for the background work already started, so its results arrive on
    // the same frame in every run. Headless runs want this: their frames take no real time.
    bool settleBackgroundWork = false;
    // Seed of the world's random source. Headless runs pass their --seed so they repeat; a
    // window passes RandomSource::ClockSeed().
    uint64_t randomSeed = 1;
};

// The running game: its scenes, time, systems, routines and jobs. One world runs at a time;
// World::Current() reaches it from code that has no scene object at hand (class-wide lookups).
class World {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using TemplateBuilder = std::function<void(SceneObject&)>;

    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // --- frame loop --------------------------------------------------------------------------
    // Runs one frame of the given real length in seconds.
    void Frame(float unscaledDeltaTime);
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    MainThreadQueue& Jobs() { return _jobs; }
    // All game randomness comes from here, so a seeded run repeats exactly.
    RandomSource& Random() { return _random; }
    WorkerPool& Workers() { return *_workers; }

    // --- covers ------------------------------------------------------------------------------
    // A cover (a full-screen advertisement) takes the screen and the input from the game, as a
    // full-screen activity of the platform does on a phone: the game's frames do not advance
    // while one is up. A covered frame advances the unscaled and real clocks and gives every
    // system its input poll, drawing and end of frame (the cover's system draws it and reads the
    // input); it runs no main-thread jobs, physics steps, component calls, routines, task waits,
    // scene loads or destruction, and game time and the frame count stand still. Covers count up
    // and down; a change takes effect at the start of the next frame, so the frame that begins
    // or ends a cover runs whole.
    void BeginCover();
    // Throws std::logic_error when no cover is up.
    void EndCover();
    int CoverCount() const { return _covers; }
    // Whether the frame running now (or the last one, between frames) is a covered one.
    bool IsCovered() const { return _coveredFrame; }

    // Calls the quit hooks once; the loop that drives the world then stops.
    void Quit();
    bool QuitRequested() const { return _quitRequested; }
    // Quits if needed, then destroys every object with its destruction calls.
    void Shutdown();

    // --- systems -----------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        _systemsByType[std::type_index(typeid(T))] = s.get();
        _systems.push_back(std::move(s));
        return ref;
    }
    // Adds a backend that GetSystem finds both as itself and as the interface it implements
    // (GetSystem<GamesService>() finds the desktop or the headless games service).
    template <class Interface, class T, class... Args>
    T& AddSystemAs(Args&&... args) {
        static_assert(std::is_base_of_v<Interface, T>, "AddSystemAs takes an implementation of the interface");
        T& ref = AddSystem<T>(std::forward<Args>(args)...);
        _systemsByType[std::type_index(typeid(Interface))] = static_cast<Interface*>(&ref);
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = _systemsByType.find(std::type_index(typeid(T)));
        return it == _systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- scenes ------------------------------------------------------------------------------
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return _sceneBuilders.count(buildIndex) > 0; }
    // Replaces the loaded scenes (all but the kept objects) with the scene of that index. Inside a
    // frame the change happens at the end of the frame; outside one, at once.
    void LoadScene(int buildIndex);
    std::shared_ptr<SceneLoad> LoadSceneInBackground(int buildIndex, bool allowActivation = true);
    // Listeners called after a scene has been built and made current.
    int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadedListener(int id);

    // The scene most recently loaded; new objects go there.
    Scene& ActiveScene();
    // A run-time object (not part of any builder's work, even while one runs): its components
    // wake as they are added.
    // Loaded scenes in load order, then the scene of kept objects.
    std::vector<Scene*> LoadedScenes() const;
    Scene& KeptScene() { return *_kept; }
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // An object by path from a root, searched in every loaded scene.
    SceneObject* FindObject(std::string_view path) const;

    // Components of class T over all loaded scenes, in hierarchy order; active ones only unless asked.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes()) s->CollectComponents(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        auto all = FindAll<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // --- templates ---------------------------------------------------------------------------
    void RegisterTemplate(std::string address, TemplateBuilder builder);
    bool HasTemplate(const std::string& address) const { return _templates.count(address) > 0; }
    // Builds a fresh object tree from the template, named as the address, under parent (nullptr:
    // at the root of the active scene). Throws std::out_of_range for an unknown address.
    SceneObject& Instantiate(const std::string& address, SceneObject* parent = nullptr);

    // --- routines ----------------------------------------------------------------------------
    RoutineHandle StartRoutine(Component& host, Routine routine, std::string name);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(Component& host, std::string_view name);
    void StopAllRoutines(Component& host);
    size_t RunningRoutineCount() const;

    // Internal hooks for the scene model.
    void RegisterComponent(Component& c);
    // Wakes the component if it may, then matches its enabled calls to its state.
    void RefreshLive(Component& c);
    // Inside a scene or template builder: objects made now are under construction.
    bool Building() const { return _buildDepth > 0; }
    void NoteConstructed(SceneObject& o);
    void RefreshLiveTree(SceneObject& o);
    void QueueDestroy(SceneObject& o);
    void QueueDestroy(Component& c);
    void SuspendRoutine(RoutineRecord* record, const WaitRequest& request);
    void SuspendTask(coro::coroutine_handle<> h, const WaitRequest& request);

private:
    struct TaskWait {
        coro::coroutine_handle<> handle;
        WaitRequest request;
        double resumeAt = 0;
        uint64_t frame = 0;
    };
    void Call(Component& c, void (Component::*hook)(), const char* what);
    void CoveredFrame(float unscaledDeltaTime);
    void RunPhysicsSteps();
    void RunRoutines(bool endOfFrame);
    void ResumeRoutine(RoutineRecord& r);
    void FinishRoutine(RoutineRecord& r);
    bool IsDue(const WaitRequest& req, double resumeAt, uint64_t frame, bool endOfFrame) const;
    void RunTaskWaits(bool endOfFrame);
    void AdvanceBackgroundLoads();
    void ReplaceScenes(int buildIndex);
    void FlushDestroyed();
    void DestroyNow(SceneObject& o);
    void CallDestroyHooks(SceneObject& o);
    void CallDestroyHooks(Component& c);
    void CompactComponents();
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();

    WorldOptions _options;
    Time _time;
    double _physicsAccumulator = 0;
    RandomSource _random;
    MainThreadQueue _jobs;
    std::vector<std::unique_ptr<System>> _systems;
    std::map<std::type_index, System*> _systemsByType;

    std::map<int, std::pair<std::string, SceneBuilder>> _sceneBuilders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _kept;
    std::vector<std::shared_ptr<SceneLoad>> _backgroundLoads;
    int _pendingLoad = -1;
    std::map<int, std::function<void(Scene&)>> _sceneLoadedListeners;
    int _nextListenerId = 1;
    std::map<std::string, TemplateBuilder> _templates;

    std::vector<Component*> _components;
    bool _componentsDirty = false;
    // Builders running (one inside another counts twice) and the objects they made so far.
    int _buildDepth = 0;
    std::vector<Ref<SceneObject>> _constructed;
    std::vector<SceneObject*> _destroyedObjects;
    std::vector<Component*> _destroyedComponents;

    std::vector<std::shared_ptr<RoutineRecord>> _routines;
    uint64_t _nextRoutineId = 1;
    std::vector<TaskWait> _taskWaits;

    bool _inFrame = false;
    int _covers = 0;
    bool _coveredFrame = false;
    bool _quitRequested = false;
    bool _quitCalled = false;
    bool _shutDown = false;
    World* _previous = nullptr;
    std::unique_ptr<WorkerPool> _workers;
};

}  // namespace engine
