// Private to engine/render: the renderer's shaders, written once inside the GLSL ES 3.00 subset; only
// the version line (and precision) differs between desktop GL 3.3 core and GL ES 3.0.
#pragma once

#include <string>

#include "engine/math/Types.h"
#include "engine/render/GlProfile.h"

namespace eng::gl {

enum class Stage { Vertex, Fragment };

// Fragment shaders run at mediump on phones; vertex shaders keep highp positions.
inline std::string shaderSource(GlProfile profile, Stage stage, const char* body) {
    std::string prefix = profile == GlProfile::Core33 ? "#version 330 core\n"
                         : stage == Stage::Vertex     ? "#version 300 es\nprecision highp float;\n"
                                                      : "#version 300 es\nprecision mediump float;\n";
    return prefix + body;
}

// The mesh shader's u_halfVector: halfway between the way to the sun and the way back to a far viewer.
inline Vec3 highlightHalfVector(Vec3 lightDirection, Vec3 viewForward) {
    Vec3 h = -lightDirection - viewForward;
    return glm::dot(h, h) > 1e-12f ? glm::normalize(h) : Vec3(0.f, 1.f, 0.f);
}

// Attribute slots shared by the mesh shader's users (the renderer and the benchmark's bare loop).
enum MeshAttrib { kPosition = 0, kNormal = 1, kModel0 = 2, kColor = 6 };

// Shapes, one draw per shape kind and detail: per-instance model matrix (four columns) and colour.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out float v_depth;      // distance along the view (units): exact under perspective-correct interpolation
flat out vec4 v_color;  // one colour per copy: flat saves the rasteriser interpolating it
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    // For rotation times scale (no shear) the inverse transpose is the matrix itself after dividing
    // the normal by each axis' squared scale: no per-vertex matrix inverse.
    mat3 m = mat3(model);
    vec3 scaleSq = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    v_normal = m * (a_normal / scaleSq);
    v_color = a_color;
    gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
    v_depth = gl_Position.w;  // the projection puts the view distance in w
}
)";

// One sun (diffuse, a soft highlight) over a sky-and-ground ambient, hazing into the sky far away.
// The highlight takes the viewer as far away (one half vector per frame), which a soft highlight on
// small shapes does not betray, and it saves the rasteriser a position per pixel.
inline constexpr const char* kMeshFragment = R"(
in vec3 v_normal;
in float v_depth;
flat in vec4 v_color;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform float u_ambient;
uniform vec3 u_skyColor;
uniform vec3 u_halfVector;  // between the sun and the viewer, unit
uniform vec2 u_haze;        // distance where haze starts, 1 / distance over which it reaches the sky colour
layout(location = 0) out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec3 toLight = -u_lightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 sky = mix(vec3(1.0), u_skyColor, 0.35);
    vec3 ground = vec3(0.8, 0.76, 0.7);
    // Sides turned away from the sun get a little of its light back, as from the ground and walls.
    float bounce = 0.6 * max(-dot(n, toLight), 0.0);
    vec3 ambient = u_ambient * (mix(ground, sky, n.y * 0.5 + 0.5) + bounce * u_lightColor);
    // (n·h)^40 by squaring: pow() is slow on software rasterisers and old phones.
    float h = max(dot(n, u_halfVector), 0.0);
    float h8 = h * h;
    h8 *= h8;
    h8 *= h8;
    float h32 = h8 * h8;
    h32 *= h32;
    float highlight = diffuse > 0.0 ? h32 * h8 * 0.22 : 0.0;
    vec3 lit = v_color.rgb * (ambient + diffuse * u_lightColor) + highlight * u_lightColor;
    // Far away things fade into the sky, so the ground's far edge meets it without a seam.
    float haze = clamp((v_depth - u_haze.x) * u_haze.y, 0.0, 1.0);
    o_color = vec4(mix(lit, u_skyColor, haze), v_color.a);
}
)";

// Camera-facing line bands, unlit.
inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color; }
)";

// The 2D list: window pixels (origin top left) to clip space; untextured quads sample a white texel.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

}  // namespace eng::gl
