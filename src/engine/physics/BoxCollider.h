// A box collider: `size` gives the full edge lengths in local units.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    Vec3 size{1.f, 1.f, 1.f};

    ColliderShape shapeDesc() const override;
    static void reflect(Reflector<BoxCollider>& r);
};

}  // namespace eng
