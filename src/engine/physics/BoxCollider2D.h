// A 2D box collider: `size` gives the full edge lengths in x and y.
#pragma once

#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.f, 1.f};

    Collider2DShape shapeDesc() const override;
    static void reflect(Reflector<BoxCollider2D>& r);
};

}  // namespace eng
