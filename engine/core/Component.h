#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Contact;

// Behaviour attached to a scene object. The engine calls the hooks below in frame order
// (see World::Frame); a component reaches the rest of the scene through its owner.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Owner() const { return *_owner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return _live; }
    // Its creation call has run (see SceneObject.h for when).
    bool IsAwake() const { return _awake; }

    // Destroys this component (not its object). It reads as absent at once; its memory and
    // its destruction call follow at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }

    // Full class name, "Namespace.Class".
    std::string TypeName() const;

    // Starts a routine hosted here; it runs to its first wait at once. It ends by itself when
    // this component is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutines(std::string_view name);
    void StopAllRoutines();

    template <class T>
    T* Get() const;

    const std::shared_ptr<LifeCell>& LifeCellOf() const { return _life; }

    // Contact and trigger calls, delivered by the physics system to every component of both objects.
    virtual void OnEnterTrigger(Collider&) {}
    virtual void OnStayInTrigger(Collider&) {}
    virtual void OnExitTrigger(Collider&) {}
    virtual void OnEnterContact(const Contact&) {}
    virtual void OnStayInContact(const Contact&) {}
    virtual void OnExitContact(const Contact&) {}

protected:
    // During the add, before it returns, for the engine's own bookkeeping (a graphic brings its
    // rectangle, a body registers with physics). The builder has set no field yet: read none.
    virtual void OnAttached() {}
    // When the component wakes, with the fields its builder set in place (see SceneObject.h for
    // when that is). Called once; OnEnabled follows at once if the component is enabled.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    // Once, on the first frame on which the component is active and enabled.
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnAfterFrame() {}
    virtual void OnDestroyed() {}
    // When the application begins to quit.
    virtual void OnQuit() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* _owner = nullptr;
    std::shared_ptr<LifeCell> _life;
    bool _enabled = true;
    bool _awake = false;
    bool _live = false;
    bool _started = false;
    bool _destroyed = false;
    bool _destructionCalled = false;
};

}  // namespace engine
