// 2D circle colliders.
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Reflect.h"

namespace eng {

// Exposes the circle's radius as a reflected field and packs it, before any scaling, with the
// inherited offset into a new shape description.
ENG_COMPONENT(CircleCollider2D, Collider2D)

void CircleCollider2D::reflect(Reflector<CircleCollider2D>& r) { r.field("radius", &CircleCollider2D::radius); }

Collider2DShape CircleCollider2D::shapeDesc() const {
    Collider2DShape s;
    s.kind = Collider2DShape::Kind::Circle;
    s.offset = offset;
    s.radius = radius;
    return s;
}

}  // namespace eng
