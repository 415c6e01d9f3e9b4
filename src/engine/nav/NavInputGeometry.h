// The level geometry the navigation mesh is cut from, in world space: triangles tagged with their area
// (or as obstacle), and the ground outline of each obstacle. Private to engine/nav.
#pragma once

#include <vector>

#include "engine/math/Types.h"

namespace eng {

class Scene;
class Log;

inline constexpr int kNavObstacleArea = -1;
inline constexpr int kNavMaxAreas = 16;  // areas 0..15: one polygon flag bit each

struct NavObstacleOutline {
    std::vector<Vec2> hull;  // convex, x and z, world units
    float minY = 0.f;
    float maxY = 0.f;
};

struct NavInputGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;     // three vertex indices each, wound so (b-a)x(c-a) faces out
    std::vector<int> triangleArea;  // per triangle: 0..15, or kNavObstacleArea
    std::vector<NavObstacleOutline> obstacles;

    bool hasWalkable() const;
    // A box of `size` around `center` in the space of `world`.
    void addBox(const Mat4& world, Vec3 center, Vec3 size, int area);
    // Triangles in the space of `world` (a mirroring world matrix flips the winding back).
    void addMesh(const Mat4& world, const std::vector<Vec3>& vertices, const std::vector<int>& triangles, int area);

private:
    void addOutline(size_t firstVertex);
};

// Every enabled NavWalkable of the scene, in creation order, with its colliders' shapes.
NavInputGeometry collectNavGeometry(const Scene& scene, Log& log);

}  // namespace eng
