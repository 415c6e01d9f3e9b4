// Sphere colliders.
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflect.h"

namespace eng {

// Describes a sphere collider by its local centre and unscaled radius; the object's scale is not
// applied here.
ENG_COMPONENT(SphereCollider, Collider)

void SphereCollider::reflect(Reflector<SphereCollider>& r) { r.field("radius", &SphereCollider::radius); }

ColliderShape SphereCollider::shapeDesc() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace eng
