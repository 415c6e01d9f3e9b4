// Gathers the walkable and obstacle shapes of a scene for the navigation mesh build.
#include "engine/nav/NavInputGeometry.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWalkable.h"

// Shapes come from the physics colliders. A build without the physics module (a tool, an isolated
// test build) defines NAV_READS_COLLIDERS=0 and walkables use their boxSize only.
#ifndef NAV_READS_COLLIDERS
#define NAV_READS_COLLIDERS 1
#endif
#if NAV_READS_COLLIDERS
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#endif

namespace eng {

namespace {

Vec3 transformed(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1.f)); }

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when collinear. For
// (0,0), (1,0), (0,1) it gives 1.
float cross2(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain: the convex outline of the points (collinear points dropped).
std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
    // Both chains below walk the points in this order, and it puts equal points side by side,
    // which std::unique needs. An upright box's eight corners project to four distinct points.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    // Each pass pushes a point at most once, so twice the count is room enough for both.
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    // Lower chain, left to right: a middle point that makes no strict left turn is popped.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0.f) --k;
        hull[k++] = pts[i];
    }
    // Upper chain, back from the second-to-last point. The bound t stops the pops from eating the
    // lower chain's end, where this chain starts.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0.f) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper chain ends by pushing the starting point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

bool NavInputGeometry::hasWalkable() const {
    // Obstacles alone give false, as does an empty list; rebuild() then clears the mesh without
    // trying a build.
    return std::any_of(triangleArea.begin(), triangleArea.end(), [](int a) { return a != kNavObstacleArea; });
}

void NavInputGeometry::addBox(const Mat4& world, Vec3 center, Vec3 size, int area) {
    const size_t first = vertices.size();
    const Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign on x, y and z: corner 5 is (+h.x, -h.y, +h.z).
        Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(transformed(world, center + corner));
    }
    const Vec3 mid = transformed(world, center);
    // Corner indices of each face; the winding is fixed below against the face's outward side in world
    // space, which also covers mirroring scales.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (auto& f : kFaces) {
        const int q[4] = {static_cast<int>(first) + f[0], static_cast<int>(first) + f[1], static_cast<int>(first) + f[2],
                          static_cast<int>(first) + f[3]};
        Vec3 faceMid = (vertices[q[0]] + vertices[q[1]] + vertices[q[2]] + vertices[q[3]]) * 0.25f;
        // Splits the face into a fan from its first corner: q0 q1 q2, then q0 q2 q3.
        for (int t = 0; t < 2; ++t) {
            int a = q[0], b = q[1 + t], c = q[2 + t];
            Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // A normal pointing toward the box's middle means the winding is inside out.
            // buildPolyMesh accepts ground only by an upward normal, so a top face wound the wrong
            // way would not be walkable.
            if (glm::dot(n, faceMid - mid) < 0.f) std::swap(b, c);
            triangles.insert(triangles.end(), {a, b, c});
            // One entry per three indices: buildPolyMesh pairs area t with the indices from 3 * t
            // on.
            triangleArea.push_back(area);
        }
    }
    if (area == kNavObstacleArea) addOutline(first);
}

void NavInputGeometry::addMesh(const Mat4& world, const std::vector<Vec3>& meshVertices, const std::vector<int>& meshTriangles,
                               int area) {
    // The mesh's indices count from its own first vertex, so they are shifted by this much in the
    // shared list.
    const size_t first = vertices.size();
    for (Vec3 v : meshVertices) vertices.push_back(transformed(world, v));
    // A scale of (-1, 1, 1) has determinant -1 and turns every triangle over; swapping two corners
    // restores its facing.
    const bool mirrored = glm::determinant(Mat4(world)) < 0.f;
    const int count = static_cast<int>(meshVertices.size());
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < meshTriangles.size(); i += 3) {
        int a = meshTriangles[i], b = meshTriangles[i + 1], c = meshTriangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;  // bad index: skip the triangle
        if (mirrored) std::swap(b, c);
        triangles.insert(triangles.end(), {a + static_cast<int>(first), b + static_cast<int>(first), c + static_cast<int>(first)});
        triangleArea.push_back(area);
    }
    // addOutline reads the vertex at first straight away, so a mesh without vertices must not
    // reach it.
    if (area == kNavObstacleArea && vertices.size() > first) addOutline(first);
}

// Takes every vertex from firstVertex to the end of the list, so it must run before another shape
// is appended. The outline is convex: the notch of an L-shaped obstacle is blocked too.
void NavInputGeometry::addOutline(size_t firstVertex) {
    NavObstacleOutline o;
    std::vector<Vec2> ground;
    o.minY = vertices[firstVertex].y;
    o.maxY = vertices[firstVertex].y;
    for (size_t i = firstVertex; i < vertices.size(); ++i) {
        // The outline's y holds world z; buildPolyMesh puts it back when it marks the area.
        ground.emplace_back(vertices[i].x, vertices[i].z);
        o.minY = std::min(o.minY, vertices[i].y);
        o.maxY = std::max(o.maxY, vertices[i].y);
    }
    o.hull = convexHull(std::move(ground));
    // Points that fall on one line, as from a flat upright wall, enclose no ground and leave no
    // outline.
    if (o.hull.size() >= 3) obstacles.push_back(std::move(o));
}

NavInputGeometry collectNavGeometry(const Scene& scene, Log& log) {
    NavInputGeometry geo;
    for (NavWalkable* w : scene.findAll<NavWalkable>()) {
        SceneObject& o = w->object();
        const Mat4 world = o.worldMatrix();
        int area = w->walkable ? w->area : kNavObstacleArea;
        // An obstacle's own area number is never used, so it is not checked. For ground, area 16
        // would need flag bit 1 << 16, which a polygon's 16-bit flags cannot hold.
        if (w->walkable && (w->area < 0 || w->area >= kNavMaxAreas)) {
            log.error(fmt::format("{}: NavWalkable area {} is outside 0..{}; area 0 is used", o.path(), w->area, kNavMaxAreas - 1));
            area = 0;
        }
        // Set by any collider used below; all of them add up, and the fallback box then stays out.
        bool shaped = false;
#if NAV_READS_COLLIDERS
        for (BoxCollider* box : o.getComponents<BoxCollider>()) {
            if (!box->enabled() || box->isTrigger) continue;  // triggers are not ground
            geo.addBox(world, box->center, box->size, area);
            shaped = true;
        }
        for (MeshCollider* mesh : o.getComponents<MeshCollider>()) {
            if (!mesh->enabled() || mesh->isTrigger) continue;
            std::vector<Vec3> vertices;
            std::vector<int> triangles;
            mesh->geometry(vertices, triangles);
            geo.addMesh(world, vertices, triangles, area);
            shaped = true;
        }
#endif
        if (!shaped && w->boxSize != Vec3(0.f)) {
            geo.addBox(world, w->boxCenter, w->boxSize, area);
            shaped = true;
        }
        if (!shaped) log.error(fmt::format("{}: NavWalkable has no solid box or mesh collider and no boxSize; left out of the navigation mesh", o.path()));
    }
    return geo;
}

}  // namespace eng
