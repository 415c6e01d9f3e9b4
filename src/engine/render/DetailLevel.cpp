// Level-of-detail choice for round shapes.
#include "engine/render/DetailLevel.h"

#include <algorithm>
#include <cmath>

namespace eng {

float focalLengthPx(const Mat4& projection, float viewportHeightPx) { return projection[1][1] * viewportHeightPx * 0.5f; }

float maxScale(const Mat4& model) {
    return std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                               glm::dot(Vec3(model[2]), Vec3(model[2]))}));
}

int detailLevel(const MeshInstance& m, const Mat4& view, float focalPx) {
    if (!isRound(m.mesh)) return 0;
    float radius = 0.5f * maxScale(m.model);
    Vec3 p(m.model[3]);
    // Only the view-space z of the centre is needed: the third row of the view matrix.
    float depth = view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2];
    if (depth <= radius * 2.f) return kDetailLevels - 1;
    float px = radius * focalPx / depth;
    for (int i = 0; i < kDetailLevels - 1; ++i)
        if (px <= kDetailMaxRadiusPx[i]) return i;
    return kDetailLevels - 1;
}

}  // namespace eng
