// Frustum planes from the rows of the clip matrix (Gribb and Hartmann's method).
#include "engine/render/Frustum.h"

namespace eng {

Frustum::Frustum(const Mat4& m) {
    Vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    m_planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (Vec4& p : m_planes) p /= glm::length(Vec3(p));
}

bool Frustum::intersectsSphere(Vec3 c, float radius) const {
    for (const Vec4& p : m_planes)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

}  // namespace eng
