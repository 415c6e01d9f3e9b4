// The built-in shapes a MeshRenderer can draw, named for scene data ("Box", "Sphere", ...).
#pragma once

#include <span>

#include "engine/core/Reflect.h"

namespace eng {

// Unit sizes, scaled by the object's world matrix:
//   Box       1 × 1 × 1, centred
//   Sphere    diameter 1, centred
//   Capsule   height 2 along Y (caps included), radius 0.5, centred
//   Cylinder  height 2 along Y, radius 0.5, centred
//   Cone      height 1 along Y (apex up), base radius 0.5, centred
//   Plane     10 × 10 on XZ at y = 0, facing +Y (one-sided)
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane };
inline constexpr int kPrimitiveMeshCount = 6;

std::span<const EnumEntry<PrimitiveMesh>> enumEntries(PrimitiveMesh);

}  // namespace eng
