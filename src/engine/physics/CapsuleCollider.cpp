// Capsule colliders.
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Reflect.h"

namespace eng {

// Exposes the capsule's radius, height and direction as reflected fields and copies them, with the
// inherited center, into a new shape description; the values are passed on exactly as set.
ENG_COMPONENT(CapsuleCollider, Collider)

void CapsuleCollider::reflect(Reflector<CapsuleCollider>& r) {
    r.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height).field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace eng
