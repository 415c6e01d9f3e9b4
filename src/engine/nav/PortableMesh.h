// The portable navigation backend's mesh: Recast's convex polygons (up to six corners, y up) with
// their neighbours across shared edges and the detail triangles that give the ground's height, plus
// the queries the crowd needs: polygons in a box, closest points, A* over polygons, corners by string
// pulling through the portals, and moving along the surface. Private to engine/nav.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace eng {

struct NavPolyMesh;

class PortableMesh {
public:
    static constexpr int kMaxPolyVerts = 6;

    // From Recast's output; false when it holds no polygon.
    bool build(const NavPolyMesh& built, float climb);
    void clear();
    bool empty() const { return m_polys.empty(); }
    // The mesh's bounds, world units.
    Vec3 boundsMin() const { return m_gridMin; }
    Vec3 boundsMax() const { return m_gridMax; }
    int polygonCount() const { return static_cast<int>(m_polys.size()); }
    int area(int poly) const { return m_polys[static_cast<size_t>(poly)].area; }
    // An area mask (bit 1 << area) allows the polygon.
    bool allows(int poly, unsigned mask) const { return (m_polys[static_cast<size_t>(poly)].flags & mask) != 0; }

    // Polygons allowed by mask whose bounds meet the box center ± halfExtents, in index order.
    void polygonsInBox(Vec3 center, Vec3 halfExtents, unsigned mask, std::vector<int>& out) const;
    // The point of the polygon nearest p: p's x and z with the ground's height when p is above or
    // below it (inside is then true), else the nearest point of its outline.
    Vec3 closestPoint(int poly, Vec3 p, bool* inside = nullptr) const;
    // The ground's height under p on the polygon (p's x and z should be over it or on its edge).
    float height(int poly, Vec3 p) const;
    // The nearest polygon in the box; a point straight above a polygon, within the climb, is on it.
    // -1 when none.
    int nearest(Vec3 p, Vec3 halfExtents, unsigned mask, Vec3& onMesh) const;

    // A* over polygons from start (on startPoly) to end (on endPoly); the polygons in order, start's
    // first. When end cannot be reached, the path leads to the polygon nearest it and partial is set.
    // Empty when startPoly itself is refused by the mask.
    void findPath(int startPoly, Vec3 start, int endPoly, Vec3 end, unsigned mask, std::vector<int>& path, bool& partial) const;
    // The string-pulled corners of the path from start to end, start left out, at most maxCorners,
    // looking through no more than maxPolys polygons of it (0: all). reachedEnd says whether the last
    // corner is `end`.
    void corners(Vec3 start, Vec3 end, const std::vector<int>& path, int maxCorners, int maxPolys, std::vector<Vec3>& out,
                 bool& reachedEnd) const {
        corners(start, end, path.data(), static_cast<int>(path.size()), maxCorners, maxPolys, out, reachedEnd);
    }
    // The same over path[0 .. count): with maxPolys > 0 and count > maxPolys, only path[0 .. maxPolys] is read.
    void corners(Vec3 start, Vec3 end, const int* path, int count, int maxCorners, int maxPolys, std::vector<Vec3>& out,
                 bool& reachedEnd) const;
    // Moves from start (on startPoly) toward end without leaving the allowed surface: end itself when
    // reachable in a straight walk, else the nearest point along the walls met. visited lists the
    // polygons from startPoly to the one reached.
    Vec3 moveAlongSurface(int startPoly, Vec3 start, Vec3 end, unsigned mask, std::vector<int>& visited) const;

private:
    // What the walking queries read of a polygon, its corners in it: a step's queries visit a few
    // polygons each, anywhere on the level, and a corner list of its own (not indices into a shared
    // one) is one read instead of one for each corner.
    struct Poly {
        Vec3 verts[kMaxPolyVerts];
        int vertCount = 0;
        int neighbour[kMaxPolyVerts] = {-1, -1, -1, -1, -1, -1};  // across edge j (corner j to j+1); -1 a wall
        unsigned flags = 0;
        int area = 0;
        int firstDetailVert = 0;  // into m_detailVerts
        int firstDetailTri = 0;   // into m_detailTris
        int detailTriCount = 0;
    };
    struct Bounds {
        Vec3 lo{0.f}, hi{0.f};
    };

    Vec3 corner(const Poly& p, int j) const { return p.verts[j]; }
    bool insideXZ(const Poly& p, Vec3 pt) const;
    // The shared edge from poly a into b, as Detour names its ends (left, right); false when they do not touch.
    bool portal(int a, int b, Vec3& left, Vec3& right) const;
    const std::vector<int>& cellPolys(int cx, int cz) const;

    std::vector<Poly> m_polys;
    std::vector<Vec3> m_verts;
    std::vector<Bounds> m_bounds;  // by polygon
    std::vector<Vec3> m_detailVerts;
    std::vector<std::uint8_t> m_detailTris;  // three indices per triangle, from the polygon's firstDetailVert
    float m_climb = 0.f;

    // Polygons by grid cell (x, z) over the mesh's bounds, for box queries.
    Vec3 m_gridMin{0.f}, m_gridMax{0.f};
    float m_cellSize = 1.f;
    int m_gridW = 0, m_gridH = 0;
    std::vector<std::vector<int>> m_cells;

    // Scratch of the searches (queries are made from one thread): a stamp marks what this search saw.
    struct Node {
        unsigned stamp = 0;
        bool closed = false;
        int parent = -1;
        float cost = 0.f, total = 0.f;
        Vec3 pos{0.f};
    };
    struct Open {
        float total;
        int poly;
        bool operator>(const Open& o) const { return total > o.total || (total == o.total && poly > o.poly); }
    };
    mutable std::vector<Node> m_nodes;
    mutable std::vector<Open> m_open;
    mutable std::vector<int> m_boxPolys;  // nearest()'s polygons in the box
    mutable std::vector<unsigned> m_seen;
    mutable unsigned m_stamp = 0;
    unsigned nextStamp() const;
};

}  // namespace eng
