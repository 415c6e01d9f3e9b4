// The 2D collider base: registration with the 2D world.
#include "engine/physics/Collider2D.h"

#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Box2DWorld.h"

namespace eng {

// Enabling a 2D collider registers it with the 2D world, and disabling or destroying it takes it
// out again.
ENG_COMPONENT(Collider2D, Component)

void Collider2D::reflect(Reflector<Collider2D>& r) { r.field("offset", &Collider2D::offset).field("isTrigger", &Collider2D::isTrigger); }

void Collider2D::onEnable() { physics().box2d().addCollider(*this); }

void Collider2D::onDisable() {
    if (m_link.proxy) physics().box2d().removeCollider(*this);
}

// After onDisable() the link is already null, so the collider is not removed twice.
void Collider2D::onDestroy() {
    if (m_link.proxy) physics().box2d().removeCollider(*this);
}

}  // namespace eng
