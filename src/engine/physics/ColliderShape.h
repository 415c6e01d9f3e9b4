// The shape a 3D collider describes, in its object's local space before the object's scale.
#pragma once

#include "engine/math/Types.h"

namespace eng {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0.f};     // local offset of the shape's middle
    Vec3 size{1.f};       // box: full edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace eng
