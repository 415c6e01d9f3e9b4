// The process-wide gravity as the backends read it (kept by PhysicsWorld).
#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace eng::detail {

Vec3 worldGravity();
// Rises with every change, so each world applies a change once.
uint64_t gravityVersion();

}  // namespace eng::detail
