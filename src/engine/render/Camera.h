// The eye the scene is drawn from: a perspective camera looking along its object's forward (+Z),
// with the object's +Y up and +X to the right of the picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace eng {

class Camera final : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    // On a picture narrower than this width / height (4:3, portrait), the vertical field widens so
    // the horizontal view stays as wide as at this aspect (up to 120 degrees): a player holding the
    // phone upright still sees the track ahead. 0: the vertical field stays fixed.
    float keepWidthBelowAspect = 0.f;
    float nearClip = 0.1f;     // units in front of the camera
    float farClip = 500.f;
    Vec4 backgroundColor{0.45f, 0.7f, 0.95f, 1.f};  // the sky behind everything

    // World to camera space: x right, y up, z the distance along the view (the object's scale is ignored).
    Mat4 viewMatrix() const;
    // Camera space to clip space for a picture of this width / height (OpenGL's -1..1 depth).
    Mat4 projectionMatrix(float aspect) const;
    // The vertical field of view used for a picture of this aspect, degrees.
    float verticalFieldOfView(float aspect) const;
    // A world point in window pixels (origin top left, y down) of a picture of `screen` pixels;
    // z is its distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screen) const;

    static void reflect(Reflector<Camera>& r);
};

}  // namespace eng
