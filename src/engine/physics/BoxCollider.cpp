// Box colliders.
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflect.h"

namespace eng {

// Exposes the box's size as a reflected field and packs it, unscaled, with the inherited center
// into a new shape description.
ENG_COMPONENT(BoxCollider, Collider)

void BoxCollider::reflect(Reflector<BoxCollider>& r) { r.field("size", &BoxCollider::size); }

ColliderShape BoxCollider::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace eng
