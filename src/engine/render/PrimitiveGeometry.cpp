// The built-in shapes: boxes from faces, round shapes by turning a side profile about Y.
#include "engine/render/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

// One point of a side profile: distance from the Y axis, height, and the outward normal in the
// (radius, height) plane.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

class MeshBuilder {
public:
    explicit MeshBuilder(int segments = kRoundSegments) : m_segments(segments) {}

    uint16_t vertex(Vec3 p, Vec3 n) {
        m_data.vertices.push_back({p, glm::normalize(n)});
        return static_cast<uint16_t>(m_data.vertices.size() - 1);
    }
    // Adds the triangle wound so that its face normal agrees with its vertex normals; drops slivers
    // (the rows at a pole meet in one point).
    void triangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& v = m_data.vertices;
        Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(face, face) < 1e-12f) return;
        Vec3 normals = v[a].normal + v[b].normal + v[c].normal;
        if (glm::dot(face, normals) < 0.f) std::swap(b, c);
        m_data.indices.insert(m_data.indices.end(), {a, b, c});
    }
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // Turns the profile (listed top to bottom) once about Y; the seam has its own column so normals
    // stay smooth across it.
    void revolve(const std::vector<ProfilePoint>& profile) {
        const int cols = m_segments + 1;
        uint16_t first = static_cast<uint16_t>(m_data.vertices.size());
        for (const ProfilePoint& p : profile) {
            for (int j = 0; j < cols; ++j) {
                float phi = 2.f * std::numbers::pi_v<float> * static_cast<float>(j) / m_segments;
                float c = std::cos(phi), s = std::sin(phi);
                vertex({p.radius * c, p.y, p.radius * s}, {p.normalRadial * c, p.normalY, p.normalRadial * s});
            }
        }
        for (size_t i = 0; i + 1 < profile.size(); ++i)
            for (int j = 0; j < m_segments; ++j) {
                auto at = [&](size_t row, int col) { return static_cast<uint16_t>(first + row * cols + col); };
                quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }

    // A flat disc at height y facing up (+1) or down (-1).
    void disc(float radius, float y, float facing) {
        uint16_t centre = vertex({0.f, y, 0.f}, {0.f, facing, 0.f});
        uint16_t first = static_cast<uint16_t>(m_data.vertices.size());
        for (int j = 0; j < m_segments; ++j) {
            float phi = 2.f * std::numbers::pi_v<float> * static_cast<float>(j) / m_segments;
            vertex({radius * std::cos(phi), y, radius * std::sin(phi)}, {0.f, facing, 0.f});
        }
        for (int j = 0; j < m_segments; ++j)
            triangle(centre, static_cast<uint16_t>(first + j), static_cast<uint16_t>(first + (j + 1) % m_segments));
    }

    MeshData take() { return std::move(m_data); }

private:
    int m_segments;
    MeshData m_data;
};

// A half circle of `rings` steps from angle a0 to a1 (0 at the top pole), centred at height cy.
void addArc(std::vector<ProfilePoint>& out, float radius, float cy, float a0, float a1, int rings) {
    for (int i = 0; i <= rings; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(rings);
        float s = std::sin(a), c = std::cos(a);
        out.push_back({radius * s, cy + radius * c, s, c});
    }
}

MeshData box() {
    MeshBuilder b;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.f, -1.f}) {
            Vec3 n = axes[axis] * sign;
            Vec3 u = axes[(axis + 1) % 3] * 0.5f;
            Vec3 v = axes[(axis + 2) % 3] * 0.5f;
            Vec3 c = n * 0.5f;
            b.quad(b.vertex(c - u - v, n), b.vertex(c + u - v, n), b.vertex(c + u + v, n), b.vertex(c - u + v, n));
        }
    return b.take();
}

MeshData sphere(int segments) {
    MeshBuilder b(segments);
    std::vector<ProfilePoint> p;
    addArc(p, 0.5f, 0.f, 0.f, std::numbers::pi_v<float>, segments / 2);
    b.revolve(p);
    return b.take();
}

MeshData capsule(int segments) {
    MeshBuilder b(segments);
    std::vector<ProfilePoint> p;
    const float half = std::numbers::pi_v<float> / 2.f;
    const int rings = std::max(2, segments / 4);  // per cap: one ring would make it a cone
    addArc(p, 0.5f, 0.5f, 0.f, half, rings);                         // top cap
    addArc(p, 0.5f, -0.5f, half, std::numbers::pi_v<float>, rings);  // bottom cap
    b.revolve(p);
    return b.take();
}

MeshData cylinder(int segments) {
    MeshBuilder b(segments);
    b.revolve({{0.5f, 1.f, 1.f, 0.f}, {0.5f, -1.f, 1.f, 0.f}});
    b.disc(0.5f, 1.f, 1.f);
    b.disc(0.5f, -1.f, -1.f);
    return b.take();
}

MeshData cone(int segments) {
    MeshBuilder b(segments);
    // Slant normal of a cone of height 1 and base radius 0.5.
    Vec2 n = glm::normalize(Vec2(1.f, 0.5f));
    b.revolve({{0.f, 0.5f, n.x, n.y}, {0.5f, -0.5f, n.x, n.y}});
    b.disc(0.5f, -0.5f, -1.f);
    return b.take();
}

MeshData plane() {
    MeshBuilder b;
    const Vec3 up{0, 1, 0};
    b.quad(b.vertex({-5, 0, -5}, up), b.vertex({-5, 0, 5}, up), b.vertex({5, 0, 5}, up), b.vertex({5, 0, -5}, up));
    return b.take();
}

}  // namespace

MeshData buildPrimitive(PrimitiveMesh mesh, int segments) {
    segments = std::max(6, segments / 2 * 2);
    switch (mesh) {
        case PrimitiveMesh::Box: return box();
        case PrimitiveMesh::Sphere: return sphere(segments);
        case PrimitiveMesh::Capsule: return capsule(segments);
        case PrimitiveMesh::Cylinder: return cylinder(segments);
        case PrimitiveMesh::Cone: return cone(segments);
        case PrimitiveMesh::Plane: return plane();
    }
    return box();
}

float boundingRadius(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box: return 0.8660254f;       // half the cube's diagonal
        case PrimitiveMesh::Sphere: return 0.5f;
        case PrimitiveMesh::Capsule: return 1.f;
        case PrimitiveMesh::Cylinder: return 1.1180340f;  // rim of a cap, at (0.5, ±1)
        case PrimitiveMesh::Cone: return 0.7071068f;      // rim of the base, at (0.5, -0.5)
        case PrimitiveMesh::Plane: return 7.0710678f;
    }
    return 1.f;
}

}  // namespace eng
