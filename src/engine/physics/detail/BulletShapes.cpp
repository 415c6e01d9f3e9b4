// Collider shapes for Bullet.
#include "engine/physics/detail/BulletShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/BulletConvert.h"

namespace eng::detail {

namespace {

// Bullet keeps a collision margin (0.04 by default) inside box shapes; a thin box gets a thinner one.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;  // units: shapes never shrink to nothing

// Takes half extents. They are clamped before the margin is derived, so a zero-sized side still
// yields a positive margin.
std::unique_ptr<btCollisionShape> makeBox(Vec3 half) {
    half = glm::max(half, Vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    float smallest = std::min(half.x, std::min(half.y, half.z));
    // Below a half extent of 0.2 the margin is a fifth of the thinnest side: 0.05 gives 0.01. At
    // 0.2 both rules give 0.04, so there is no jump.
    if (smallest < kDefaultMargin * 5.f) box->setMargin(smallest * 0.2f);
    return box;
}

std::unique_ptr<btCollisionShape> makeCapsule(float radius, float height, int direction) {
    // The height includes both round caps: height 2 with radius 0.5 leaves a cylinder of 1. A
    // height under twice the radius leaves 0, a plain ball.
    float cylinder = std::max(height - 2.f * radius, 0.f);
    switch (direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

}  // namespace

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, Vec3 scale, const std::vector<Vec3>& vertices,
                                            const std::vector<int>& indices, MeshData& mesh) {
    const Vec3 k = glm::abs(scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box: return makeBox(glm::abs(s.size) * k * 0.5f);
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot stretch, so the largest axis scale wins: scale (1, 3, 2) triples the
            // radius.
            float r = std::abs(s.radius) * std::max(k.x, std::max(k.y, k.z));
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float along = k[axis];
            // The two axes other than the capsule's own, wrapping round: axis 2 reads 0 and 1.
            float across = std::max(k[(axis + 1) % 3], k[(axis + 2) % 3]);
            float r = std::max(std::abs(s.radius) * across, kMinExtent);
            return makeCapsule(r, std::abs(s.height) * along, axis);
        }
        case ColliderShape::Kind::Mesh: {
            mesh.triangles = std::make_unique<btTriangleMesh>(true, false);
            const int n = static_cast<int>(vertices.size());
            // One or two leftover indices at the end are ignored.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                int a = indices[i], b = indices[i + 1], c = indices[i + 2];
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                // The signed scale is used here, not k, so a negative scale mirrors the mesh.
                mesh.triangles->addTriangle(toBt(vertices[size_t(a)] * scale), toBt(vertices[size_t(b)] * scale),
                                            toBt(vertices[size_t(c)] * scale), false);
            }
            if (mesh.triangles->getNumTriangles() == 0) {
                mesh.triangles.reset();
                return nullptr;
            }
            // The shape reads the triangles through this raw pointer, so mesh must outlive it.
            return std::make_unique<btBvhTriangleMeshShape>(mesh.triangles.get(), true);
        }
    }
    return nullptr;
}

float dampingFor(float dragPerSecond, float h) {
    if (dragPerSecond <= 0.f || h <= 0.f) return 0.f;
    // (1 - d)^h = 1 / (1 + drag·h)  =>  d = 1 - (1 + drag·h)^(-1/h)
    float d = 1.f - std::pow(1.f + dragPerSecond * h, -1.f / h);
    return std::clamp(d, 0.f, 1.f);
}

}  // namespace eng::detail
