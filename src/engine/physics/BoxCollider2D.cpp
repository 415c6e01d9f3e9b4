// 2D box colliders.
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Reflect.h"

namespace eng {

// Exposes the 2D box's size as a reflected field and packs it, unscaled, with the inherited offset
// into a new shape description.
ENG_COMPONENT(BoxCollider2D, Collider2D)

void BoxCollider2D::reflect(Reflector<BoxCollider2D>& r) { r.field("size", &BoxCollider2D::size); }

Collider2DShape BoxCollider2D::shapeDesc() const {
    Collider2DShape s;
    s.kind = Collider2DShape::Kind::Box;
    s.offset = offset;
    s.size = size;
    return s;
}

}  // namespace eng
