// The physics world's records of the bodies and colliders it simulates. Private to the physics folder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Types.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletShapes.h"

namespace eng {
class Collider;
class RigidBody;
class SceneObject;
}  // namespace eng

namespace eng::detail {

struct BodyProxy;
struct ColliderProxy;

// A kinematic body reads its next pose from here at the start of each step. Only kinematic bodies
// have one, so it also keeps where game code sends them.
class TargetMotionState : public btMotionState {
public:
    btTransform pose = btTransform::getIdentity();
    // Where the next step takes it (while its body's hasTarget), as the game's own vectors.
    Vec3 targetPos{0.f};
    Quat targetRot{1.f, 0.f, 0.f, 0.f};
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform&) override {}
};

enum class ColliderRole : uint8_t {
    None,      // no shape (an empty mesh, or a mesh that its body cannot carry)
    Child,     // a solid part of its body's shape
    Follower,  // a trigger riding along with its body: a collision object of its own
    Static,    // no body: a collision object of its own that follows its transform
};

struct ColliderProxy {
    // Read for every touching manifold of every step: kept together at the front.
    uint32_t id = 0;  // registration order in this world: the contact order
    bool alive = true;
    bool trigger = false;     // as built
    bool mover = false;       // a static collider that has moved: treated as kinematic from then on
    bool hearsStays = false;  // whether a stay through it reaches a component
    int group = 1;            // collision layers as built
    int mask = -1;
    uint32_t staysAskedAt = ~0u;  // the step its listening was last asked (low bits of the count)
    uint32_t index = 0;           // in the world's list
    BodyProxy* body = nullptr;    // the body it belongs to

    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    ColliderRole role = ColliderRole::None;
    bool dirty = true;        // rebuild its Bullet side before the next step
    bool checkAttach = true;  // find its body again
    bool hasMesh = false;     // a MeshColliderProxy: its built mesh follows the record
    uint32_t builtAt = 0;     // low bits of the world's step count when its own object was made

    // What the Bullet side was built from.
    ColliderShape shape;
    // Its pose as built, in one pair of vectors as it has one role at a time. Child, Follower: in
    // its body's frame, kept as the vectors it is made from (localPose() makes Bullet's transform
    // from them, the same every time). Static: in the world, as given to Bullet.
    Vec3 pos{0.f};
    Quat rot{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};     // its object's world scale as built
    uint64_t stamp = 0;  // the object's worldStamp when last looked at
    std::shared_ptr<btCollisionShape> shapeObj;  // shared with equal colliders (not meshes)
    std::unique_ptr<btCollisionObject> own;  // Follower, Static

    btTransform localPose() const { return toBt(pos, rot); }
};

// A mesh collider's data as built and the triangles its shape reads. Only mesh colliders carry
// it, in a record of their own kind: the boxes, spheres and capsules that are most of a level
// (every coin) do without the word.
struct BuiltMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::string primitive;
    MeshData data;
};
struct MeshColliderProxy final : ColliderProxy {
    BuiltMesh built;
};
inline BuiltMesh* builtMeshOf(ColliderProxy& c) {
    return c.hasMesh ? &static_cast<MeshColliderProxy&>(c).built : nullptr;
}

// Frees a record as the kind it was made as.
struct ColliderProxyDelete {
    void operator()(ColliderProxy* c) const {
        if (c->hasMesh) delete static_cast<MeshColliderProxy*>(c);
        else delete c;
    }
};
using ColliderProxyPtr = std::unique_ptr<ColliderProxy, ColliderProxyDelete>;

// A body's colliders in order: most bodies have one, kept in the list itself; more go to the heap.
class ColliderList {
public:
    ColliderList() = default;
    ColliderList(const ColliderList&) = delete;
    ColliderList& operator=(const ColliderList&) = delete;
    ~ColliderList() {
        if (m_capacity > 1) delete[] m_heap;
    }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    ColliderProxy** begin() { return m_capacity > 1 ? m_heap : &m_one; }
    ColliderProxy** end() { return begin() + m_size; }
    ColliderProxy* const* begin() const { return m_capacity > 1 ? m_heap : &m_one; }
    ColliderProxy* const* end() const { return begin() + m_size; }
    ColliderProxy* operator[](size_t i) const { return begin()[i]; }
    void push_back(ColliderProxy* c) {
        if (m_size == m_capacity) grow();
        begin()[m_size++] = c;
    }
    void clear() { m_size = 0; }
    // Keeps the order of what stays.
    template <class Pred>
    void eraseIf(Pred pred) {
        m_size = uint32_t(std::remove_if(begin(), end(), pred) - begin());
    }
    void erase(const ColliderProxy* c) {
        eraseIf([c](const ColliderProxy* x) { return x == c; });
    }

private:
    void grow() {
        const uint32_t capacity = m_capacity * 2;
        auto** heap = new ColliderProxy*[capacity];
        std::copy(begin(), end(), heap);
        if (m_capacity > 1) delete[] m_heap;
        m_heap = heap;
        m_capacity = capacity;
    }
    union {
        ColliderProxy* m_one = nullptr;  // while the capacity is 1
        ColliderProxy** m_heap;
    };
    uint32_t m_size = 0;
    uint32_t m_capacity = 1;
};

struct BodyProxy {
    RigidBody* rb = nullptr;
    SceneObject* object = nullptr;
    uint32_t id = 0;
    uint32_t index = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when the body's shape is not one plain collider
    std::unique_ptr<TargetMotionState> motion;  // kinematic bodies only
    ColliderList members;  // colliders belonging to it, in attach order
    ColliderList solids;   // the parts of its shape, in child order
    uint64_t builtAt = 0;  // the world's step count when its Bullet body was made

    // The pose last written to (or read from) the object, to tell game moves from our own.
    uint64_t stamp = 0;

    // The settings the Bullet body was built with.
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    float stepLength = 0;

    Vec3 lastPos{0.f};
    Quat lastRot{1.f, 0.f, 0.f, 0.f};

    // The game's collision layers of its one collision object: the union of its solids'.
    int group = 1;
    int mask = -1;

    bool alive = true;
    bool rebuild = true;   // shape or settings changed: re-made and re-inserted before the next step
    bool inWorld = false;
    bool useGravity = true;
    bool kinematic = false;
    bool freezeRotation = false;
    uint8_t frozenPosition = 0;  // bits 0, 1, 2: world x, y, z never move
    uint8_t frozenRotation = 0;  // bits 0, 1, 2: never turns about world x, y, z (freezeRotation: all)
    // Kinematic: whether the next step takes it to motion's target, and whether the transform must
    // follow afterwards.
    bool hasTarget = false;
    bool targetFromApi = false;

    ColliderProxy* single = nullptr;  // its only solid collider, when it has just one

    // Cannot turn at all: its rotation is kept bit for bit.
    bool noTurn() const { return frozenRotation == 7; }
};

// What a Bullet collision object's user pointer names: a rigid body's, its BodyProxy; any other
// object's (a collider's own, static or trigger), its ColliderProxy. btRigidBody::upcast tells the
// two apart. Either may be none for an object that is not ours.
inline BodyProxy* bodyRecordOf(const btCollisionObject* o) {
    return btRigidBody::upcast(o) ? static_cast<BodyProxy*>(o->getUserPointer()) : nullptr;
}
inline ColliderProxy* ownRecordOf(const btCollisionObject* o) {
    return btRigidBody::upcast(o) ? nullptr : static_cast<ColliderProxy*>(o->getUserPointer());
}

}  // namespace eng::detail
