// The six planes of a camera's view volume, for skipping shapes that are wholly out of the picture.
#pragma once

#include <array>

#include "engine/math/Types.h"

namespace eng {

class Frustum {
public:
    // From projection × view (OpenGL clip space).
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside one plane (a sphere near a corner may pass).
    bool intersectsSphere(Vec3 centre, float radius) const;

private:
    std::array<Vec4, 6> m_planes;  // xyz unit inward normal, w offset
};

}  // namespace eng
