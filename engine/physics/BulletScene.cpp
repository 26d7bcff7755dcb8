/*
 * Keeps a Bullet world in step with the engine's RigidBody and Collider components. Add makes a
 * record for a component; Step then runs Sync, which carries component state into Bullet,
 * simulates once, writes poses back to the transforms and hands on contacts. Colliders sync before
 * bodies, because a collider that changes marks its body's compound dirty and SyncBody rebuilds it
 * in the same pass. Queries run Sync first too, so they see edits made since the last step.
 */
#include "engine/physics/internal/BulletScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine::detail {
namespace {

bool Live(const Component& c) { return !c.IsDestroyed() && c.IsActiveAndEnabled(); }

// Looks at this object only, not at its parents, so a collider on a child object without a body of
// its own becomes static.
RigidBody* LiveBodyOn(const SceneObject& object) {
    for (auto& c : object.Components())
        if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && Live(*body)) return body;
    return nullptr;
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Touching surfaces share the average of their values rather than Bullet's product, so a
// bouncy ball still bounces off a plain floor.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Out-of-range values are clamped here, before the averaging above sees them. A ball of bounciness
// 1 on a floor of bounciness 0 then rebounds with 0.5.
void SetMaterial(btCollisionObject& object, const PhysicsMaterial& m) {
    object.setFriction(std::max(0.0f, m.friction));
    object.setRestitution(std::clamp(m.bounciness, 0.0f, 1.0f));
}

bool InScene(const Component& c, const Scene& scene) { return &c.Owner().GetScene() == &scene; }

}  // namespace

// The world holds raw pointers to the four parts made before it, so they must outlive it.
BulletScene::BulletScene(PhysicsWorld& owner) : _owner(&owner) {
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(btVector3(0, -9.81f, 0));
    // These two are Bullet globals: they hold for every Bullet world in the process, not just this
    // one.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

// Writes through each record's component, so components still registered must be alive here. Their
// back pointers are cleared because they may outlive the records, and Bullet lets go of each
// object before it is freed.
BulletScene::~BulletScene() {
    for (auto& b : _bodies) {
        RemoveFromWorld(*b);
        b->component->_record = nullptr;
        b->component->_physics = nullptr;
    }
    for (auto& c : _colliders) {
        if (c->inWorld) _world->removeCollisionObject(c->object.get());
        c->component->_record = nullptr;
        c->component->_physics = nullptr;
    }
    _bodies.clear();
    _colliders.clear();
}

// A NaN or infinite gravity would spread into the velocity and position of the bodies it acts on,
// so the old value is kept.
void BulletScene::SetGravity(Vec3 gravity) {
    if (!Finite(gravity)) {
        Log::Error("Gravity must be finite; it stays as it was");
        return;
    }
    _world->setGravity(ToBt(gravity));
}

// --- registration ----------------------------------------------------------------------------

void BulletScene::Add(RigidBody& rb) {
    auto r = std::make_unique<BodyRecord>();
    r->component = &rb;
    r->shape = std::make_unique<btCompoundShape>();
    // The motion state is null, so Bullet moves no transform by itself; PoseBody and WriteBack
    // carry poses in and out.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, r->shape.get(), btVector3(0.1f, 0.1f, 0.1f));
    r->body = std::make_unique<btRigidBody>(info);
    // The user index tells which record type the user pointer leads to: Body for a BodyRecord,
    // Collider for a ColliderRecord. The two must be set as a pair.
    r->body->setUserPointer(r.get());
    r->body->setUserIndex(static_cast<int>(ObjectKind::Body));
    // Sleeping bodies would miss a static collider moved from under them; the game has few bodies.
    r->body->setActivationState(DISABLE_DEACTIVATION);
    rb._record = r.get();
    rb._physics = _owner;
    _bodies.push_back(std::move(r));
}

// Cuts the body's colliders loose before its record goes, triggers included, since they point to
// it as well. With the role back at None, the next SyncCollider sees a difference and attaches
// each live one afresh, as static or to another live body on the object. A second call finds no
// record and does nothing.
void BulletScene::Remove(RigidBody& rb) {
    BodyRecord* r = rb._record;
    if (!r) return;
    for (auto& c : _colliders)
        if (c->body == r) {
            Detach(*c);
            c->role = ColliderRole::None;
            c->body = nullptr;
        }
    RemoveFromWorld(*r);
    Retire(std::move(r->shape));
    rb._record = nullptr;
    rb._physics = nullptr;
    std::erase_if(_bodies, [r](auto& p) { return p.get() == r; });
}

void BulletScene::Add(Collider& collider) {
    auto r = std::make_unique<ColliderRecord>();
    r->component = &collider;
    // Ids rise with each Add, so OverlapSphere's sort by id lists colliders in order of creation.
    r->id = _nextColliderId++;
    collider._creationId = r->id;
    collider._record = r.get();
    collider._physics = _owner;
    _colliders.push_back(std::move(r));
}

void BulletScene::Remove(Collider& collider) {
    ColliderRecord* r = collider._record;
    if (!r) return;
    // Must come while role and body are still set: that is how a child's body learns that its
    // compound is out of date.
    Detach(*r);
    _contacts.Forget(*r);
    Retire(std::move(r->shape));
    collider._record = nullptr;
    collider._physics = nullptr;
    std::erase_if(_colliders, [r](auto& p) { return p.get() == r; });
}

// Takes one scene's components out of the world but keeps their records, so they stay registered
// and a later Sync brings back those that are live. Clearing poseWritten makes a returning body
// start from its transform.
void BulletScene::Drop(const Scene& scene) {
    for (auto& c : _colliders)
        if (InScene(*c->component, scene)) {
            Detach(*c);
            c->role = ColliderRole::None;
            c->body = nullptr;
            _contacts.Forget(*c);
        }
    for (auto& b : _bodies)
        if (InScene(*b->component, scene)) {
            RemoveFromWorld(*b);
            b->poseWritten = false;
        }
}

// Holds replaced shapes until the end of the next Sync, because Bullet objects keep raw pointers
// to them. A child's old shape, for instance, is still in its body's compound after RefreshShape,
// until RebuildCompound runs later in that Sync.
void BulletScene::Retire(std::unique_ptr<btCollisionShape> shape) {
    if (shape) _retired.push_back(std::move(shape));
}

// --- stepping --------------------------------------------------------------------------------

void BulletScene::Step(float step) {
    // Kept for ApplySettings, which also runs when a query syncs between steps.
    _step = step;
    Sync();
    // With 0 as the substep limit, Bullet advances once by exactly this length instead of
    // gathering time into fixed substeps and interpolating.
    _world->stepSimulation(step, 0, step);
    WriteBack();
    // Contacts are handed on after WriteBack, when the transforms already show the outcome of the
    // step.
    _contacts.Collect(*_dispatcher);
    _contacts.Deliver();
}

void BulletScene::Sync() {
    for (auto& c : _colliders) SyncCollider(*c);
    for (auto& b : _bodies) SyncBody(*b);
    _retired.clear();
}

void BulletScene::WriteBack() {
    for (auto& b : _bodies) {
        // For a kinematic body the transform leads and Bullet follows, so nothing is written back.
        if (!b->inWorld || b->component->isKinematic) continue;
        btTransform& pose = b->body->getWorldTransform();
        const FreezeAxes& frozen = b->component->freezePosition;
        if (frozen.x || frozen.y || frozen.z) {
            // Held exactly where it was, not merely where the solver left it.
            btVector3 origin = pose.getOrigin();
            if (frozen.x) origin.setX(b->positionBeforeStep.x());
            if (frozen.y) origin.setY(b->positionBeforeStep.y());
            if (frozen.z) origin.setZ(b->positionBeforeStep.z());
            pose.setOrigin(origin);
            b->body->setInterpolationWorldTransform(pose);
        }
        Transform& t = b->component->GetTransform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // Read after both setters, so that PoseBody can tell this write from a later edit. If the
        // version is 7 here and still 7 at the next Sync, the body keeps Bullet's pose; if it is
        // 8, someone moved the transform and the body is placed anew.
        b->writtenVersion = t.Version();
        b->poseWritten = true;
    }
}

// --- colliders -------------------------------------------------------------------------------

void BulletScene::SyncCollider(ColliderRecord& c) {
    Collider& comp = *c.component;
    bool live = Live(comp);
    c.shapeChanged = false;
    if (live) RefreshShape(c);
    RigidBody* rb = live ? LiveBodyOn(comp.Owner()) : nullptr;
    BodyRecord* body = rb ? rb->_record : nullptr;
    ColliderRole role = !live || !c.shape ? ColliderRole::None
                        : comp.isTrigger  ? ColliderRole::Trigger
                        : body            ? ColliderRole::Child
                                          : ColliderRole::Static;
    if (role != c.role || body != c.body || c.shapeChanged) {
        // Detach needs the old role and body and Attach the new ones, so the assignments must stay
        // between the two calls.
        Detach(c);
        c.role = role;
        c.body = body;
        Attach(c);
    }
    // A child has no world object of its own; its pose and material reach Bullet through its body.
    if (c.inWorld) {
        PoseOwnObject(c);
        ApplyMaterial(c);
    }
}

void BulletScene::RefreshShape(ColliderRecord& c) {
    Collider& comp = *c.component;
    ColliderShape shape = comp.Shape();
    Vec3 scale = comp.GetTransform().LossyScale();
    // Compares with the last description seen, good or bad, so a failed one is not built again
    // each step. The seenOnce test covers the first pass, when there is nothing to compare with.
    if (c.seenOnce && shape == c.shapeSeen && scale == c.scaleSeen) return;
    std::string problem;
    auto built = BuildShape(shape, scale, problem);
    if (!built) {
        // Report each bad description once, and keep what worked before.
        if (!c.seenOnce || !(shape == c.shapeSeen) || !(scale == c.scaleSeen))
            Log::Error(comp.TypeName() + " on " + comp.Owner().Path() + ": " + problem +
                       (c.shape ? "; it keeps its last good shape" : "; it stays out of the simulation"));
        c.seenOnce = true;
        c.shapeSeen = shape;
        c.scaleSeen = scale;
        return;
    }
    c.seenOnce = true;
    c.shapeSeen = shape;
    c.scaleSeen = scale;
    // The old shape is retired, not freed, as Bullet may still point to it. The shapeChanged flag
    // then makes SyncCollider attach the collider again, which swaps the pointer.
    Retire(std::move(c.shape));
    c.shape = std::move(built);
    c.shapeChanged = true;
}

// Leaves role and body as they are; callers that keep the record set them afterwards. A child's
// shape stays in the compound until the body is next rebuilt.
void BulletScene::Detach(ColliderRecord& c) {
    if (c.role == ColliderRole::Child && c.body) {
        std::erase(c.body->children, &c);
        c.body->childrenDirty = true;
    }
    if (c.inWorld) {
        _world->removeCollisionObject(c.object.get());
        c.inWorld = false;
    }
}

void BulletScene::Attach(ColliderRecord& c) {
    if (c.role == ColliderRole::None) return;
    if (c.role == ColliderRole::Child) {
        // Marking the body is enough: RebuildCompound finds its children by their role and body,
        // which SyncCollider has set by now.
        c.body->childrenDirty = true;
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c);
        c.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
        c.object->setActivationState(DISABLE_DEACTIVATION);
    }
    bool trigger = c.role == ColliderRole::Trigger;
    c.object->setCollisionShape(c.shape.get());
    // The no-response flag lets a trigger report overlaps without pushing anything.
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // A trigger on a live body gets the moving group, one without a body the still group. Bullet
    // takes the group when the object is added, which is why a change of body alone also leads to
    // a new Attach.
    c.group = !trigger ? kGroupStatic : c.body ? kGroupTriggerMoving : kGroupTriggerStill;
    // Forces PoseOwnObject to write the pose even if it equals the last one. This has to precede
    // addCollisionObject, which computes the broadphase box from the pose it finds.
    c.posed = false;
    PoseOwnObject(c);
    SetMaterial(*c.object, c.component->material);
    c.materialApplied = c.component->material;
    _world->addCollisionObject(c.object.get(), c.group, MaskOf(c.group));
    c.inWorld = true;
}

void BulletScene::PoseOwnObject(ColliderRecord& c) {
    const Transform& t = c.component->GetTransform();
    Quat rotation = t.Rotation();
    // The centre is an offset in the object's own axes, so it turns with the object. At position
    // (10, 0, 0), turned 90 degrees about Z, a scaled centre of (1, 0, 0) puts the shape at (10,
    // 1, 0).
    Vec3 origin = t.Position() + rotation * ScaledCenter(c.shapeSeen, c.scaleSeen);
    if (c.posed && origin == c.posePosition && rotation == c.poseRotation) return;
    btTransform pose(ToBt(rotation), ToBt(origin));
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    if (c.inWorld) _world->updateSingleAabb(c.object.get());
    c.posePosition = origin;
    c.poseRotation = rotation;
    c.posed = true;
}

void BulletScene::ApplyMaterial(ColliderRecord& c) {
    if (c.component->material == c.materialApplied) return;
    SetMaterial(*c.object, c.component->material);
    c.materialApplied = c.component->material;
}

// --- bodies ----------------------------------------------------------------------------------

void BulletScene::SyncBody(BodyRecord& b) {
    RigidBody& rb = *b.component;
    if (!Live(rb)) {
        RemoveFromWorld(b);
        b.poseWritten = false;  // when it comes back, it starts from its transform
        return;
    }
    if (b.childrenDirty) RebuildCompound(b);
    // Bullet keeps the group given at insertion, so a body whose isKinematic flipped leaves here
    // and comes back through AddToWorld below with the right one.
    if (b.inWorld && b.kinematicInWorld != rb.isKinematic) RemoveFromWorld(b);
    ApplySettings(b);
    // A body has a single material, that of its earliest created child. With frictions 0.2 and 0.8
    // on two colliders, the whole body uses 0.2 if that collider came first. Without children the
    // default material applies.
    PhysicsMaterial material = b.children.empty() ? PhysicsMaterial{} : b.children.front()->component->material;
    if (!(material == b.materialApplied)) {
        SetMaterial(*b.body, material);
        b.materialApplied = material;
    }
    if (!b.inWorld) AddToWorld(b);
    PoseBody(b);
    ClearFrozenVelocity(b);
    b.velocityBeforeStep = b.body->getLinearVelocity();
    // Taken after PoseBody, so a frozen body that was moved by hand since the last step is held at
    // its new place, not pulled back to the old one.
    b.positionBeforeStep = b.body->getWorldTransform().getOrigin();
}

void BulletScene::RebuildCompound(BodyRecord& b) {
    // The body leaves the world while its shape changes, which drops the contacts Bullet cached
    // for the old one. SyncBody adds it again.
    RemoveFromWorld(b);
    b.children.clear();
    for (auto& c : _colliders)
        if (c->role == ColliderRole::Child && c->body == &b) b.children.push_back(c.get());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    // Children go in in the order of b.children, so a compound's child index is also the position
    // in that list.
    for (ColliderRecord* c : b.children) {
        btTransform local(btQuaternion::getIdentity(), ToBt(ScaledCenter(c->shapeSeen, c->scaleSeen)));
        compound->addChildShape(local, c->shape.get());
    }
    // A lone centred collider is used as it is: Bullet drops a compound's child contact as soon as
    // the exact boxes around the shapes part, so a ball rolling on a floor would flicker.
    bool lone = b.children.size() == 1 && ScaledCenter(b.children[0]->shapeSeen, b.children[0]->scaleSeen) == Vec3{};
    // The body must point to the new shape before the old compound is retired. The compound is
    // stored in b.shape even when the lone shape is used directly; that shape still belongs to its
    // collider's record.
    b.body->setCollisionShape(lone ? b.children[0]->shape.get() : compound.get());
    Retire(std::move(b.shape));
    b.shape = std::move(compound);
    b.childrenDirty = false;
    b.settingsValid = false;  // the inertia follows the shape
}

void BulletScene::AddToWorld(BodyRecord& b) {
    bool kinematic = b.component->isKinematic;
    int group = kinematic ? kGroupKinematic : kGroupDynamic;
    _world->addRigidBody(b.body.get(), group, MaskOf(group));
    b.inWorld = true;
    b.kinematicInWorld = kinematic;
}

void BulletScene::RemoveFromWorld(BodyRecord& b) {
    if (!b.inWorld) return;
    _world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void BulletScene::PoseBody(BodyRecord& b) {
    const Transform& t = b.component->GetTransform();
    if (b.component->isKinematic && b.poseWritten) {
        // Bullet takes the kinematic body's velocity from this move.
        b.body->setWorldTransform(btTransform(ToBt(t.Rotation()), ToBt(t.Position())));
        return;
    }
    // An unchanged version means the transform still holds what was last written or read here, so
    // Bullet's own pose stands and is not fed back through the transform.
    if (b.poseWritten && t.Version() == b.writtenVersion) return;
    PlaceBody(b, t.Position(), t.Rotation());
}

// Moves the body at once and leaves its velocity alone, so a moving body that is placed elsewhere
// keeps moving. Noting the version stops the next PoseBody from placing it again.
void BulletScene::PlaceBody(BodyRecord& b, Vec3 position, Quat rotation) {
    b.body->setCenterOfMassTransform(btTransform(ToBt(rotation), ToBt(position)));
    if (b.inWorld) _world->updateSingleAabb(b.body.get());
    b.writtenVersion = b.component->GetTransform().Version();
    b.poseWritten = true;
}

void BulletScene::ApplySettings(BodyRecord& b) { ApplyBodySettings(b, _world->getGravity(), _step); }

// --- queries ---------------------------------------------------------------------------------

std::vector<Collider*> BulletScene::OverlapSphere(Vec3 center, float radius, LayerMask layers, bool includeTriggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) {
        Log::Error("OverlapSphere needs a finite center and a radius of 0 or more, not " + std::to_string(radius));
        return {};
    }
    Sync();
    // Bullet picks candidates by their broadphase boxes, so these must match the poses Sync has
    // just set.
    _world->updateAabbs();

    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Gather : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<ColliderRecord*> found;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // Bullet may pass the probe as either one of the pair; the other is the hit.
            const btCollisionObjectWrapper* hit = a->getCollisionObject() == probe ? b : a;
            if (ColliderRecord* r = ResolveCollider(hit->getCollisionObject(), hit->m_index)) found.push_back(r);
            return 0;
        }
    } gather;
    gather.probe = &probe;
    gather.m_collisionFilterGroup = kGroupQuery;
    // The mask takes every group, since layers and triggers are sorted out per component further
    // down.
    gather.m_collisionFilterMask = ~0;
    _world->contactTest(&probe, gather);

    // Bullet reports contact points, so one collider can appear several times. Sorting puts equal
    // entries side by side for unique to drop: ids 5, 2, 5 become 2, 5.
    std::sort(gather.found.begin(), gather.found.end(), [](auto* x, auto* y) { return x->id < y->id; });
    gather.found.erase(std::unique(gather.found.begin(), gather.found.end()), gather.found.end());
    std::vector<Collider*> out;
    for (ColliderRecord* r : gather.found) {
        if (r->role == ColliderRole::None || r->component->IsDestroyed()) continue;
        if (r->IsTrigger() && !includeTriggers) continue;
        if (layers != kAllLayers && !(LayerBit(r->component->Owner().Layer()) & layers)) continue;
        out.push_back(r->component);
    }
    return out;
}

// Finds the first collider a moving sphere meets. The direction may have any length, as it is
// normalised; maxDistance alone sets the reach. A zero direction or distance is no error and
// simply gives no hit, while a radius of 0 is refused, unlike in OverlapSphere.
std::optional<SweepHit> BulletScene::SphereSweep(Vec3 start, float radius, Vec3 direction, float maxDistance,
                                                 const SceneObject* ignore, LayerMask layers, bool includeTriggers) {
    if (!Finite(start) || !Finite(direction) || !std::isfinite(radius) || radius <= 0 || !std::isfinite(maxDistance) ||
        maxDistance < 0) {
        Log::Error("SphereSweep needs a finite start and direction, a radius above 0 and a distance of 0 or more");
        return std::nullopt;
    }
    if (direction.SqrLength() == 0 || maxDistance == 0) return std::nullopt;
    Sync();
    _world->updateAabbs();

    Vec3 end = start + direction.Normalized() * maxDistance;
    struct Closest : btCollisionWorld::ClosestConvexResultCallback {
        Closest(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
        const SceneObject* ignore = nullptr;
        LayerMask layers = kAllLayers;
        bool includeTriggers = false;
        ColliderRecord* found = nullptr;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
            // A body of several colliders reports which one by its child index.
            int child = hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRecord* r = ResolveCollider(hit.m_hitCollisionObject, child);
            // Returning the current fraction leaves the best hit so far as it is, so a skipped
            // collider does not shorten the sweep and one behind it can still be found.
            if (!r || r->role == ColliderRole::None || r->component->IsDestroyed()) return m_closestHitFraction;
            if (r->IsTrigger() && !includeTriggers) return m_closestHitFraction;
            // Passes over colliders on that very object only; those on its child objects still
            // count.
            if (ignore && &r->component->Owner() == ignore) return m_closestHitFraction;
            if (layers != kAllLayers && !(LayerBit(r->component->Owner().Layer()) & layers))
                return m_closestHitFraction;
            // Set only after the filters and together with the base class's fraction and normal,
            // so all three describe the same hit. Bullet reports only hits nearer than the best so
            // far, so the last one stored is the nearest.
            found = r;
            return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
        }
    } closest(ToBt(start), ToBt(end));
    closest.ignore = ignore;
    closest.layers = layers;
    closest.includeTriggers = includeTriggers;
    closest.m_collisionFilterGroup = kGroupQuery;
    closest.m_collisionFilterMask = ~0;

    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(start)), to(btQuaternion::getIdentity(), ToBt(end));
    _world->convexSweepTest(&sphere, from, to, closest);
    if (!closest.found) return std::nullopt;
    SweepHit hit;
    hit.collider = closest.found->component;
    // The fraction runs from 0 at the start to 1 at the end: 0.25 of a maxDistance of 10 is 2.5.
    // The centre below is where the sphere's middle is at that moment, not the point of contact.
    hit.distance = closest.m_closestHitFraction * maxDistance;
    hit.centre = start + direction.Normalized() * hit.distance;
    hit.normal = FromBt(closest.m_hitNormalWorld.safeNormalize());
    return hit;
}

}  // namespace engine::detail
