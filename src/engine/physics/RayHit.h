// The first collider a ray meets.
#pragma once

#include "engine/math/Types.h"

namespace eng {

class Collider;
class SceneObject;

struct RayHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;      // the collider's own object
    SceneObject* bodyObject = nullptr;  // the object carrying the collider's body, or `object` without one
    Vec3 point{0.f};                    // world space
    Vec3 normal{0.f};                   // unit, world space, facing the ray's origin
    float distance = 0;                 // from the origin along the ray, units
};

}  // namespace eng
