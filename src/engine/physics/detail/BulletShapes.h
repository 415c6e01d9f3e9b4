// Bullet shapes built from collider descriptions, with the object's world scale baked in (a scale
// change rebuilds the shape). Private to the physics folder.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderShape.h"

namespace eng::detail {

// What a mesh collider's shape keeps alive beside the shape itself.
struct MeshData {
    std::unique_ptr<btTriangleMesh> triangles;
};

// A shape for `s` scaled by `scale` (absolute values are used). Meshes take their triangles from
// `vertices`/`indices` (already resolved) and return none when no whole triangle remains.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, Vec3 scale, const std::vector<Vec3>& vertices,
                                            const std::vector<int>& indices, MeshData& mesh);

// Linear damping for Bullet (which multiplies the velocity by (1 - d)^h each step) that divides the
// velocity by 1 + drag·h instead, as the game's drag fields mean.
float dampingFor(float dragPerSecond, float h);

}  // namespace eng::detail
