// The 3D collider base: registration with the physics world and the body it belongs to.
#include "engine/physics/Collider.h"

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletWorld.h"

namespace eng {

ENG_COMPONENT(Collider, Component)

void Collider::reflect(Reflector<Collider>& r) { 
    r.field("center", &Collider::center)
        .field("isTrigger", &Collider::isTrigger)
        .field("collisionGroup", &Collider::collisionGroup)
        .field("collisionMask", &Collider::collisionMask);
}

RigidBody* Collider::attachedBody() const {
    for (const SceneObject* o = &object(); o; o = o->parent()) {
        if (o->isDestroyed()) return nullptr;
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()))
                if (rb->enabled() && !rb->isDestroyed()) return rb;
    }
    return nullptr;
}

void Collider::onEnable() { physics().bullet().addCollider(*this); }

// Disabling the collider or its object, or destroying it: the other sides hear it leave.
void Collider::onDisable() {
    if (m_link.proxy) physics().bullet().removeCollider(*this, true);
}

// Reached with the collider still registered only when the engine itself goes: no one is told.
void Collider::onDestroy() {
    if (m_link.proxy) physics().bullet().removeCollider(*this, false);
}

}  // namespace eng
