// A capsule collider: a cylinder with half-sphere caps along one local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // local units
    float height = 2;     // end to end, caps included (never less than 2 × radius in effect)
    int direction = 1;    // 0 x, 1 y, 2 z

    ColliderShape shapeDesc() const override;
    static void reflect(Reflector<CapsuleCollider>& r);
};

}  // namespace eng
