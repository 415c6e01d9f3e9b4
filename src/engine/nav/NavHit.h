// The answer of a nearest-point query on the navigation mesh.
#pragma once

#include <limits>

#include "engine/math/Types.h"

namespace eng {

struct NavHit {
    // On the mesh when found; otherwise the queried point itself, so a caller that does not look at
    // `found` (a wanderer picking its next target) is sent toward where it asked.
    Vec3 position{0.f};
    float distance = std::numeric_limits<float>::infinity();  // units from the queried point; infinity when not found
    int area = -1;                                            // the area of the polygon found; -1 when not found
    bool found = false;
};

}  // namespace eng
