// The four corners of a line's camera-facing band.
#pragma once

#include <array>

#include "engine/math/Types.h"

namespace eng {

// Corners in strip order: start - side, start + side, end - side, end + side, where side is
// width / 2 across both the line and the direction to the eye. A line pointing straight at the eye
// still gets a band (any side across it).
std::array<Vec3, 4> lineQuad(Vec3 start, Vec3 end, float width, Vec3 eye);

}  // namespace eng
