// The game's basic value types: single-precision vectors and unit-quaternion rotations (GLM).
#pragma once

#ifndef GLM_FORCE_CTOR_INIT
#define GLM_FORCE_CTOR_INIT
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // w, x, y, z; identity is Quat(1, 0, 0, 0)
using Mat4 = glm::mat4;

inline constexpr Vec3 kWorldUp{0.f, 1.f, 0.f};

}  // namespace eng
