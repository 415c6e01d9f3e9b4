// Billboarding of line bands.
#include "engine/render/LineQuad.h"

namespace eng {

std::array<Vec3, 4> lineQuad(Vec3 start, Vec3 end, float width, Vec3 eye) {
    Vec3 along = end - start;
    Vec3 toEye = eye - (start + end) * 0.5f;
    Vec3 side = glm::cross(along, toEye);
    if (glm::dot(side, side) < 1e-12f) {
        // Seen end-on (or a zero-length line): any direction across the line will do.
        Vec3 axis = std::abs(along.y) < 0.9f * glm::length(along) ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        side = glm::cross(glm::dot(along, along) > 1e-12f ? along : Vec3(0, 0, 1), axis);
    }
    side = glm::normalize(side) * (width * 0.5f);
    return {start - side, start + side, end - side, end + side};
}

}  // namespace eng
