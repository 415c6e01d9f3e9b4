// Camera matrices from the object's world position and rotation.
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

ENG_COMPONENT(Camera, Component)

void Camera::reflect(Reflector<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("keepWidthBelowAspect", &Camera::keepWidthBelowAspect)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("backgroundColor", &Camera::backgroundColor);
}

Mat4 Camera::viewMatrix() const {
    // The inverse of the camera's rigid transform: its own axes become the view axes.
    const SceneObject& o = object();
    return glm::mat4_cast(glm::conjugate(o.rotation())) * glm::translate(Mat4(1.f), -o.position());
}

float Camera::verticalFieldOfView(float aspect) const {
    float fov = std::clamp(fieldOfView, 1.f, 179.f);
    if (keepWidthBelowAspect > 0.f && aspect > 0.f && aspect < keepWidthBelowAspect) {
        float half = std::atan(std::tan(glm::radians(fov) * 0.5f) * keepWidthBelowAspect / aspect);
        fov = std::min(std::max(fov, glm::degrees(2.f * half)), 120.f);
    }
    return fov;
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Left-handed: camera-space +z is into the picture, as our forward is +Z.
    float fov = glm::radians(verticalFieldOfView(aspect));
    float nearZ = std::max(nearClip, 1e-4f);
    float farZ = std::max(farClip, nearZ * 1.001f);
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-4f), nearZ, farZ);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
    Vec4 view = viewMatrix() * Vec4(world, 1.f);
    Vec4 clip = projectionMatrix(screen.x / std::max(screen.y, 1.f)) * view;
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec2 ndc{clip.x / w, clip.y / w};
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y, view.z};
}

}  // namespace eng
