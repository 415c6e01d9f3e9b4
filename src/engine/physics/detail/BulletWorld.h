// The 3D backend: keeps Bullet's world in line with the scene's bodies and colliders, steps it,
// writes poses back and turns its manifolds into contact events. Private to the physics folder.
// One class, one file per job: BulletWorld.cpp (records), BulletStructure.cpp (Bullet objects),
// BulletMotion.cpp, BulletContacts.cpp, BulletRays.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/RayHit.h"
#include "engine/physics/detail/BulletProxies.h"
#include "engine/physics/detail/ContactDelivery.h"
#include "engine/physics/detail/PairTracker.h"

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

namespace eng::detail {

// Broadphase groups: which kinds of object may pair at all. Still geometry (static colliders that
// have never moved) and still triggers (static triggers that have never moved) never pair with each
// other or among themselves, so Bullet never tests a coin against the floor it lies on. Kinematic
// bodies and static colliders that have moved (movers) never pair with still geometry or with each
// other (they never push each other), but they do meet still triggers. Triggers that move (on a
// body, or moved) pair with everything.
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;        // still solid colliders
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;  // kinematic bodies, moved solids
inline constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;      // triggers on bodies, moved ones
inline constexpr int kGroupStillTrigger = 0x40;                            // static triggers never moved
inline constexpr int kTriggerGroups = kGroupTrigger | kGroupStillTrigger;
inline constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupKinematic | kTriggerGroups;
inline constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
inline constexpr int kMaskKinematic = kGroupDynamic | kTriggerGroups;
inline constexpr int kMaskTrigger = kMaskDynamic;
inline constexpr int kMaskStillTrigger = kGroupDynamic | kGroupKinematic | kGroupTrigger;
// How many records ahead the walks over every body and collider ask for memory, and the asking
// (a hint only: nothing is read).
inline constexpr size_t kAhead = 4;
inline void prefetch(const void* p, size_t offsetBytes = 0) {
    __builtin_prefetch(static_cast<const char*>(p) + offsetBytes);
}
// Below these speeds (units/s, rad/s) for two seconds a body falls asleep.
inline constexpr float kSleepLinear = 0.1f;
inline constexpr float kSleepAngular = 0.1f;

// Our broadphase filter: Bullet's groups, the game's collision layers, one owner's parts apart.
std::unique_ptr<btOverlapFilterCallback> makePairFilter();

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Components register while enabled in an active object. `tell`: the other sides of its
    // trigger contacts get a leave and what rested on it wakes (not when the engine or the scene
    // is being torn down).
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb, bool tell);
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool tell);

    // RigidBody's immediate operations.
    void moveBody(BodyProxy& b, const Vec3* position, const Quat* rotation);

    // The physics step: sync before, step, then contacts.
    void sync(float h);
    void step(float h);
    void deliver();
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers, int layerMask);

    // Makes in Bullet what was registered since (a scene that has just loaded), for step length h.
    void buildNow(float h);
    void setSilent(bool on) { m_silent = on; }
    size_t bodyCount() const { return m_bodies.size(); }
    size_t colliderCount() const { return m_colliders.size(); }
    btDiscreteDynamicsWorld& world() { return *m_world; }
    // The collider a collision object stands for; `part` is the compound child index when known.
    ColliderProxy* colliderOf(const btCollisionObject* o, int part) const;

private:
    struct QueuedLeave {
        ContactSide to;
        ContactSide gone;
    };

    void killCollider(ColliderProxy& c, bool tell);
    void killBody(BodyProxy& b, bool wake);
    void takeOutBody(BodyProxy& b, bool wake);
    void sweepGone();
    void applyGravity();
    void structural(float h, bool beforeStep = false);
    void syncCollider(ColliderProxy& c);
    void rebuildCollider(ColliderProxy& c);
    void rebuildBody(BodyProxy& b, float h);
    void dropOwnObject(ColliderProxy& c, bool wake);
    void makeOwnObject(ColliderProxy& c);
    void placeStatic(ColliderProxy& c);
    void relayer(ColliderProxy& c);
    void insertOwnObject(ColliderProxy& c);
    std::shared_ptr<btCollisionShape> sharedShape(const ColliderProxy& c);
    void sweepShapeCache();
    void followGameMoves(BodyProxy& b);
    void applyInbox(BodyProxy& b);
    void placeFollowers(BodyProxy& b);
    void writeBack(BodyProxy& b);
    BodyProxy* resolveBody(const ColliderProxy& c) const;
    void attach(ColliderProxy& c, BodyProxy* b);
    void wakeTouching(const btCollisionObject* o);
    btTransform poseAtNextStep(const BodyProxy& b) const;
    ContactSide sideOf(const ColliderProxy& c) const;
    void tellLeaves(std::vector<QueuedLeave>& leaves);
    void freeGraveyard();

    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btOverlapFilterCallback> m_filter;

    // Flat lists, so a step walks memory in order and looks nothing up.
    std::vector<std::unique_ptr<BodyProxy>> m_bodies;
    std::vector<ColliderProxyPtr> m_colliders;
    // Records that went: kept until their pairs and compound parts are gone.
    std::vector<std::unique_ptr<BodyProxy>> m_deadBodies;
    std::vector<ColliderProxyPtr> m_deadColliders;
    std::vector<std::unique_ptr<BodyProxy>> m_doomedBodies;  // killed before the last sync: freed after its step
    std::vector<ColliderProxyPtr> m_doomedColliders;
    // Shapes replaced during a sync, kept until the bodies that held them are rebuilt.
    std::vector<std::shared_ptr<btCollisionShape>> m_retiredShapes;
    // Box, sphere and capsule shapes by what they were made from (kind, sizes, scale): equal
    // colliders (a level's coins) share one. Entries whose shape went are swept now and then.
    std::map<std::array<float, 10>, std::weak_ptr<btCollisionShape>> m_shapeCache;
    size_t m_shapeCacheSwept = 0;  // entries left after the last sweep
    std::vector<std::unique_ptr<btTriangleMesh>> m_retiredMeshes;
    std::vector<std::unique_ptr<btCompoundShape>> m_retiredCompounds;

    PairTracker<ColliderProxy> m_pairs;
    std::vector<QueuedLeave> m_queuedLeaves;
    std::vector<QueuedLeave> m_leavesNow;  // scratch for leaves told at once
    std::vector<size_t> m_staysNow;        // scratch: this step's stays that someone hears
    struct Touching {
        ColliderProxy* a;
        ColliderProxy* b;
    };
    std::vector<Touching> m_touching;  // scratch: this step's touching pairs, as Bullet lists them
    uint32_t m_nextId = 1;
    uint64_t m_steps = 0;  // physics steps taken: what was built at this count has not been stepped yet
    uint64_t m_gravityVersion = 0;  // of PhysicsWorld's gravity last applied
    uint64_t m_sweptMarks = ~uint64_t(0);  // the engine's destruction marks at the last sweep
    float m_lastStep = 1.f / 50.f;
    bool m_inStep = false;        // from sync to the end of deliver: leaves wait for the event phase
    bool m_structureDirty = true; // something to build before a ray cast
    bool m_attachAll = false;     // a body came or went: every collider looks for its body again
    bool m_silent = false;        // the scene is being torn down: no events
};

}  // namespace eng::detail
