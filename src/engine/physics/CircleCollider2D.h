// A 2D circle collider; the larger of the x and y scales scales the radius.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    Collider2DShape shapeDesc() const override;
    static void reflect(Reflector<CircleCollider2D>& r);
};

}  // namespace eng
