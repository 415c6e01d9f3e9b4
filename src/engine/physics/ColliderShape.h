// The shape a 3D collider describes, in its object's local space before the object's scale.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace eng {

struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    Vec3 center{0.f};     // local offset of the shape's middle
    Vec3 size{1.f};       // box: full edge lengths
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    Kind kind = Kind::Box;  // last: the physics world keeps one per collider, packed

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace eng
