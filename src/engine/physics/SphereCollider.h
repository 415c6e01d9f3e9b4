// A sphere collider; under a non-uniform scale the largest axis scales the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // local units

    ColliderShape shapeDesc() const override;
    static void reflect(Reflector<SphereCollider>& r);
};

}  // namespace eng
