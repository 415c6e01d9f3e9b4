// The base of the 3D colliders. A collider belongs to the nearest enabled rigid body on its own
// object or an ancestor (solid ones are parts of that body's shape, triggers ride along with it);
// without one it is a static collider that follows its transform before each physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/detail/ProxyLink.h"

namespace eng {

template <class T>
class Reflector;
class RigidBody;

namespace detail {
struct ColliderProxy;
class BulletWorld;
}  // namespace detail

class Collider : public Component {
public:
    Vec3 center{0.f};       // local offset, scaled with the object
    bool isTrigger = false; // reports overlaps (enter, stay, leave) and pushes nothing
    int collisionGroup = 1; // the layers it sits in (engine/physics/CollisionLayers.h)
    int collisionMask = -1; // the layers it meets; -1 is all

    // May be switched while running: it takes effect at the next physics step.
    void setTrigger(bool on) { isTrigger = on; }
    // Layers may be changed while running too: they take effect at the next physics step.
    void setCollisionLayers(int group, int mask) { collisionGroup = group; collisionMask = mask; }
    // The nearest enabled rigid body on this object or an ancestor; none for a static collider.
    RigidBody* attachedBody() const;
    // The collider's shape before scale (the physics world reads it before every step).
    virtual ColliderShape shapeDesc() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void reflect(Reflector<Collider>& r);

private:
    friend class detail::BulletWorld;
    detail::ProxyLink<detail::ColliderProxy> m_link;
};

}  // namespace eng
