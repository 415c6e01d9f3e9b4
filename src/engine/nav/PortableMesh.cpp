// Queries over Recast's polygon mesh: the portable navigation backend's half that knows no agent.
#include "engine/nav/PortableMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>

#include <Recast.h>

#include "engine/nav/NavMeshBuilder.h"

namespace eng {

namespace {

// Turns Recast's polygon and detail meshes into self-contained polygon records with a grid laid
// over them, then answers position, path and movement queries from those copies. build() has to
// succeed first, because queries that take a polygon index use it without a range check. nearest()
// turns a position into such an index, findPath() links two of them into a list of polygons, and
// corners() pulls that list tight into points to walk to. The queries are const yet write shared
// scratch (search nodes, seen marks, the open list), so two of them must not run at once on one
// mesh.
constexpr unsigned short kNoIndex = 0xffff;  // Recast's RC_MESH_NULL_IDX
constexpr unsigned short kBorderEdge = 0x8000;  // a neighbour entry with this bit leads off the tile
// A* ranks a polygon by cost so far plus this times the straight distance left: a hair under 1 keeps
// the estimate from overshooting.
constexpr float kHeuristicScale = 0.999f;
// moveAlongSurface looks at no more polygons than this per move (a move is one crowd step).
constexpr int kMaxMoveNodes = 48;
// Corners closer than this (units) count as the same point.
constexpr float kSamePointSqr = (1.f / 16384.f) * (1.f / 16384.f);

float sqr(float v) { return v * v; }

// Twice the signed area of a, b, c seen from above, with Detour's sign.
float triArea2D(Vec3 a, Vec3 b, Vec3 c) {
    // Only x and z count. With a at the origin, b at z = 1 and c at x = 1 the result is 1 * 1 - 0
    // * 0 = 1; swapping b and c gives -1. corners() depends on this sign.
    const float abx = b.x - a.x, abz = b.z - a.z;
    const float acx = c.x - a.x, acz = c.z - a.z;
    return acx * abz - abx * acz;
}

bool samePoint(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < kSamePointSqr;
}

// Squared distance from pt to the segment p-q seen from above; t the parameter of the nearest point.
float distPtSegSqr2D(Vec3 pt, Vec3 p, Vec3 q, float& t) {
    const float pqx = q.x - p.x, pqz = q.z - p.z;
    const float dx = pt.x - p.x, dz = pt.z - p.z;
    const float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    // A segment of no length leaves t at 0, so the distance is then measured to p itself.
    if (d > 0.f) t /= d;
    t = std::clamp(t, 0.f, 1.f);
    const float ex = p.x + t * pqx - pt.x, ez = p.z + t * pqz - pt.z;
    return ex * ex + ez * ez;
}

float dist3D(Vec3 a, Vec3 b) { return std::sqrt(sqr(a.x - b.x) + sqr(a.y - b.y) + sqr(a.z - b.z)); }

// Height on triangle a, b, c at p's x and z when p is over it.
bool heightOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c, float& h) {
    const Vec3 v0 = c - a, v1 = b - a, v2 = p - a;
    float denom = v0.x * v1.z - v0.z * v1.x;
    // A triangle that is a sliver or vertical seen from above has no usable height here; refusing
    // it also keeps the division below away from zero.
    if (std::fabs(denom) < 1e-6f) return false;
    float u = v1.z * v2.x - v1.x * v2.z;
    float v = v0.x * v2.z - v0.z * v2.x;
    // The winding decides the sign of denom. Flipping all three together lets one set of
    // comparisons serve both windings.
    if (denom < 0.f) {
        denom = -denom;
        u = -u;
        v = -v;
    }
    // A little slack so a point on a shared edge is over one of the two triangles.
    const float eps = 1e-4f * denom;
    if (u >= -eps && v >= -eps && u + v <= denom + eps) {
        h = a.y + (v0.y * u + v1.y * v) / denom;
        return true;
    }
    return false;
}

}  // namespace

// Starts a new search by making every older mark stale at once, with no arrays to clear. Zero is
// the value of unmarked entries, so it is never handed out. Nodes and seen marks share the
// counter, which is why a wrap has to reset both.
unsigned PortableMesh::nextStamp() const {
    if (++m_stamp == 0) {  // wrapped: forget every old mark
        for (Node& n : m_nodes) n.stamp = 0;
        std::fill(m_seen.begin(), m_seen.end(), 0u);
        m_stamp = 1;
    }
    return m_stamp;
}

// Empties the mesh but leaves the climb, the bounds and the stamp alone. With no polygons left,
// polygonsInBox() returns before it touches the grid, so nearest() answers -1.
void PortableMesh::clear() {
    m_polys.clear();
    m_verts.clear();
    m_bounds.clear();
    m_detailVerts.clear();
    m_detailTris.clear();
    m_cells.clear();
    m_nodes.clear();
    m_seen.clear();
    m_gridW = m_gridH = 0;
}

// Fills the arrays in order of need: vertices first because polygons copy their corners, then
// polygons and their bounds, then the grid sized from the total bounds. The Recast data is only
// read, and nothing here keeps a pointer to it.
bool PortableMesh::build(const NavPolyMesh& built, float climb) {
    clear();
    const rcPolyMesh& pm = *built.poly;
    const rcPolyMeshDetail& dm = *built.detail;
    m_climb = climb;
    m_verts.reserve(static_cast<size_t>(pm.nverts));
    for (int i = 0; i < pm.nverts; ++i) {
        const unsigned short* v = &pm.verts[3 * i];
        // Recast stores vertices as whole cell counts from bmin, with cs as the step in x and z
        // and ch in y. With bmin x at -10 and cs at 0.25, a stored 8 becomes -8.
        m_verts.emplace_back(pm.bmin[0] + static_cast<float>(v[0]) * pm.cs, pm.bmin[1] + static_cast<float>(v[1]) * pm.ch,
                             pm.bmin[2] + static_cast<float>(v[2]) * pm.cs);
    }
    for (int i = 0; i < dm.nverts; ++i) m_detailVerts.emplace_back(dm.verts[3 * i], dm.verts[3 * i + 1], dm.verts[3 * i + 2]);
    // Each detail triangle takes four bytes: three vertex indices and a flag byte, which is
    // dropped here. The copy therefore has a stride of 3, and height() relies on that.
    for (int i = 0; i < dm.ntris; ++i)
        for (int k = 0; k < 3; ++k) m_detailTris.push_back(dm.tris[4 * i + k]);

    m_polys.resize(static_cast<size_t>(pm.npolys));
    m_bounds.resize(static_cast<size_t>(pm.npolys));
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int i = 0; i < pm.npolys; ++i) {
        // A polygon's record is nvp vertex indices followed by nvp neighbour entries. With nvp at
        // 6, polygon 3 starts at entry 36 and its neighbours at 42.
        const unsigned short* src = &pm.polys[static_cast<size_t>(i) * 2 * static_cast<size_t>(pm.nvp)];
        Poly& p = m_polys[static_cast<size_t>(i)];
        // Unused slots at the end hold the null index, so the first one ends the polygon. The
        // kMaxPolyVerts bound keeps the writes inside the fixed arrays.
        for (int j = 0; j < pm.nvp && j < kMaxPolyVerts && src[j] != kNoIndex; ++j) {
            p.verts[j] = m_verts[src[j]];
            const unsigned short n = src[pm.nvp + j];
            // Outer walls and tile borders both become -1, so the searches have a single test for
            // an edge that cannot be crossed.
            p.neighbour[j] = (n == kNoIndex || (n & kBorderEdge)) ? -1 : static_cast<int>(n);
            ++p.vertCount;
        }
        p.area = pm.areas[i];
        p.flags = pm.flags[i];
        // The detail mesh keeps four numbers per polygon: first vertex, vertex count, first
        // triangle, triangle count. The vertex count is needed only for the bounds below and is
        // not stored.
        p.firstDetailVert = static_cast<int>(dm.meshes[4 * i]);
        p.firstDetailTri = static_cast<int>(dm.meshes[4 * i + 2]);
        p.detailTriCount = static_cast<int>(dm.meshes[4 * i + 3]);
        Bounds& b = m_bounds[static_cast<size_t>(i)];
        b.lo = b.hi = corner(p, 0);
        for (int j = 1; j < p.vertCount; ++j) {
            b.lo = glm::min(b.lo, corner(p, j));
            b.hi = glm::max(b.hi, corner(p, j));
        }
        const int nd = static_cast<int>(dm.meshes[4 * i + 1]);
        // Detail vertices follow the ground and can lie above or below the flat corners. Without
        // this widening, a box query at the height of a bump could miss the polygon.
        for (int j = 0; j < nd; ++j) {
            b.lo.y = std::min(b.lo.y, m_detailVerts[static_cast<size_t>(p.firstDetailVert + j)].y);
            b.hi.y = std::max(b.hi.y, m_detailVerts[static_cast<size_t>(p.firstDetailVert + j)].y);
        }
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
    if (m_polys.empty()) return false;

    // About four polygons' worth of floor per cell; at least 2 units.
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
    // For example, 100 polygons over 40 units give sqrt(25) = 5 cells along the longer side, each
    // 8 units wide. 400 polygons over 10 units would give 1, which the minimum raises to 2.
    m_cellSize = std::max(2.f, extent / std::max(1.f, std::sqrt(static_cast<float>(m_polys.size()) / 4.f)));
    m_gridMin = lo;
    m_gridMax = hi;
    m_gridW = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / m_cellSize)));
    m_gridH = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / m_cellSize)));
    m_cells.assign(static_cast<size_t>(m_gridW) * static_cast<size_t>(m_gridH), {});
    for (int i = 0; i < pm.npolys; ++i) {
        const Bounds& b = m_bounds[static_cast<size_t>(i)];
        // A bound exactly on the far edge would land one past the last cell: 40 / 8 = 5 in a grid
        // of cells 0 to 4. The clamp pulls it back to 4.
        const int x0 = std::clamp(static_cast<int>((b.lo.x - lo.x) / m_cellSize), 0, m_gridW - 1);
        const int x1 = std::clamp(static_cast<int>((b.hi.x - lo.x) / m_cellSize), 0, m_gridW - 1);
        const int z0 = std::clamp(static_cast<int>((b.lo.z - lo.z) / m_cellSize), 0, m_gridH - 1);
        const int z1 = std::clamp(static_cast<int>((b.hi.z - lo.z) / m_cellSize), 0, m_gridH - 1);
        // A polygon is listed in each cell its bounding rectangle touches, so box queries can meet
        // it more than once and have to filter repeats.
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) m_cells[static_cast<size_t>(z * m_gridW + x)].push_back(i);
    }
    // One node and one mark per polygon, all at stamp 0. The first search then gets stamp 1 and
    // finds nothing marked.
    m_nodes.assign(m_polys.size(), Node{});
    m_seen.assign(m_polys.size(), 0u);
    m_stamp = 0;
    return true;
}

// Cells are stored row by row along x. There is no range check, so callers clamp cx and cz first.
const std::vector<int>& PortableMesh::cellPolys(int cx, int cz) const { return m_cells[static_cast<size_t>(cz * m_gridW + cx)]; }

void PortableMesh::polygonsInBox(Vec3 c, Vec3 ext, unsigned mask, std::vector<int>& out) const {
    out.clear();
    if (m_polys.empty()) return;
    const Vec3 lo = c - ext, hi = c + ext;
    const float gx1 = m_gridMin.x + static_cast<float>(m_gridW) * m_cellSize;
    const float gz1 = m_gridMin.z + static_cast<float>(m_gridH) * m_cellSize;
    // A box wholly off the grid has to leave here; the clamps below would otherwise move it onto
    // the border cells and have their polygons tested for nothing.
    if (hi.x < m_gridMin.x || hi.z < m_gridMin.z || lo.x > gx1 || lo.z > gz1) return;
    const int x0 = std::clamp(static_cast<int>(std::floor((lo.x - m_gridMin.x) / m_cellSize)), 0, m_gridW - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((hi.x - m_gridMin.x) / m_cellSize)), 0, m_gridW - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((lo.z - m_gridMin.z) / m_cellSize)), 0, m_gridH - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((hi.z - m_gridMin.z) / m_cellSize)), 0, m_gridH - 1);
    const unsigned stamp = nextStamp();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            for (int i : cellPolys(x, z)) {
                if (m_seen[static_cast<size_t>(i)] == stamp) continue;
                m_seen[static_cast<size_t>(i)] = stamp;
                if ((m_polys[static_cast<size_t>(i)].flags & mask) == 0) continue;
                const Bounds& b = m_bounds[static_cast<size_t>(i)];
                // Cells are coarse and know nothing of height, so the bounds are compared exactly
                // on all three axes. Boxes that merely touch count as meeting.
                if (b.lo.x > hi.x || b.hi.x < lo.x || b.lo.y > hi.y || b.hi.y < lo.y || b.lo.z > hi.z || b.hi.z < lo.z) continue;
                out.push_back(i);
            }
    // Cell order depends on where the box lies. Sorting makes the result independent of it, and
    // lets nearest() settle ties in favour of the lowest index.
    std::sort(out.begin(), out.end());
}

// Counts the outline edges crossed by a ray from pt toward +x; an odd count means inside. An edge
// level in z fails the first comparison, so the division never has a zero divisor.
bool PortableMesh::insideXZ(const Poly& p, Vec3 pt) const {
    bool c = false;
    for (int i = 0, j = p.vertCount - 1; i < p.vertCount; j = i++) {
        const Vec3 vi = corner(p, i), vj = corner(p, j);
        if (((vi.z > pt.z) != (vj.z > pt.z)) && (pt.x < (vj.x - vi.x) * (pt.z - vi.z) / (vj.z - vi.z) + vi.x)) c = !c;
    }
    return c;
}

// Tries the detail triangles first and falls back to their edges. A polygon without detail
// triangles returns pt's own y.
float PortableMesh::height(int poly, Vec3 pt) const {
    const Poly& p = m_polys[static_cast<size_t>(poly)];
    // Triangle indices count from the polygon's own first detail vertex, not from the start of the
    // shared array.
    auto vert = [&](int t, int k) {
        return m_detailVerts[static_cast<size_t>(p.firstDetailVert + m_detailTris[static_cast<size_t>(3 * (p.firstDetailTri + t) + k)])];
    };
    for (int t = 0; t < p.detailTriCount; ++t) {
        float h;
        if (heightOnTriangle(pt, vert(t, 0), vert(t, 1), vert(t, 2), h)) return h;
    }
    // Just outside every triangle (float noise on an outline): the height of the nearest detail edge.
    float best = std::numeric_limits<float>::max(), h = pt.y;
    for (int t = 0; t < p.detailTriCount; ++t)
        for (int k = 0; k < 3; ++k) {
            const Vec3 a = vert(t, k), b = vert(t, (k + 1) % 3);
            float s;
            const float d = distPtSegSqr2D(pt, a, b, s);
            if (d < best) {
                best = d;
                h = a.y + (b.y - a.y) * s;
            }
        }
    return h;
}

Vec3 PortableMesh::closestPoint(int poly, Vec3 pt, bool* inside) const {
    const Poly& p = m_polys[static_cast<size_t>(poly)];
    if (insideXZ(p, pt)) {
        if (inside) *inside = true;
        return {pt.x, height(poly, pt), pt.z};
    }
    if (inside) *inside = false;
    float best = std::numeric_limits<float>::max();
    Vec3 out = corner(p, 0);
    for (int i = 0, j = p.vertCount - 1; i < p.vertCount; j = i++) {
        const Vec3 a = corner(p, j), b = corner(p, i);
        float t;
        const float d = distPtSegSqr2D(pt, a, b, t);
        if (d < best) {
            best = d;
            out = a + (b - a) * t;
        }
    }
    // The y interpolated between corners follows the flat outline; the detail mesh replaces it
    // with the ground's height at that spot.
    out.y = height(poly, out);
    return out;
}

int PortableMesh::nearest(Vec3 pt, Vec3 ext, unsigned mask, Vec3& onMesh) const {
    // A member vector is reused so that repeated calls need not allocate. polygonsInBox() clears
    // it.
    std::vector<int>& polys = m_boxPolys;
    polygonsInBox(pt, ext, mask, polys);
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (int i : polys) {
        bool over = false;
        const Vec3 c = closestPoint(i, pt, &over);
        const Vec3 d = pt - c;
        float dist;
        if (over) {
            // Straight above (or below) within the climb counts as standing on it.
            const float h = std::fabs(d.y) - m_climb;
            dist = h > 0.f ? h * h : 0.f;
        } else {
            dist = d.x * d.x + d.y * d.y + d.z * d.z;
        }
        if (dist < bestD) {
            bestD = dist;
            best = i;
            onMesh = c;
        }
    }
    return best;
}

// Only a's neighbour list is read, and the ends come in a's corner order. Asking for b into a
// instead would swap left and right.
bool PortableMesh::portal(int a, int b, Vec3& left, Vec3& right) const {
    const Poly& p = m_polys[static_cast<size_t>(a)];
    for (int j = 0; j < p.vertCount; ++j)
        if (p.neighbour[j] == b) {
            left = corner(p, j);
            right = corner(p, (j + 1) % p.vertCount);
            return true;
        }
    return false;
}

void PortableMesh::findPath(int startPoly, Vec3 start, int endPoly, Vec3 end, unsigned mask, std::vector<int>& path, bool& partial) const {
    path.clear();
    partial = false;
    // Only the start is tested against the mask. An end polygon the mask refuses is never entered,
    // so the search runs dry and gives a partial path. These early returns leave the path empty
    // and partial false.
    if (startPoly < 0 || endPoly < 0 || !allows(startPoly, mask)) return;
    if (startPoly == endPoly) {
        path.push_back(startPoly);
        return;
    }
    const unsigned stamp = nextStamp();
    // The open list, a heap with the lowest total on top; its storage is kept from search to search.
    std::vector<Open>& open = m_open;
    open.clear();
    const auto later = std::greater<Open>();
    auto push = [&](Open o) {
        open.push_back(o);
        std::push_heap(open.begin(), open.end(), later);
    };
    auto node = [&](int i) -> Node& { return m_nodes[static_cast<size_t>(i)]; };

    Node& s = node(startPoly);
    // The start node sits at the real start position rather than an edge middle, and its parent of
    // -1 ends the walk back.
    s = Node{stamp, false, -1, 0.f, dist3D(start, end) * kHeuristicScale, start};
    push({s.total, startPoly});
    int lastBest = startPoly;
    float lastBestHeuristic = s.total;
    bool reached = false;
    while (!open.empty()) {
        const Open top = open.front();
        std::pop_heap(open.begin(), open.end(), later);
        open.pop_back();
        Node& cur = node(top.poly);
        // The heap cannot lower an entry's total, so an improved polygon is pushed again and its
        // old entry stays behind. The old one is recognised by a total that no longer matches the
        // node.
        if (cur.closed || top.total != cur.total) continue;  // an older, worse entry
        cur.closed = true;
        if (top.poly == endPoly) {
            reached = true;
            break;
        }
        const Poly& p = m_polys[static_cast<size_t>(top.poly)];
        for (int j = 0; j < p.vertCount; ++j) {
            const int n = p.neighbour[j];
            if (n < 0 || n == cur.parent || !allows(n, mask)) continue;
            Node& nb = node(n);
            const bool fresh = nb.stamp != stamp;
            // A polygon is entered at the middle of the edge it is first reached by.
            const Vec3 pos = fresh ? (corner(p, j) + corner(p, (j + 1) % p.vertCount)) * 0.5f : nb.pos;
            float cost, heuristic;
            if (n == endPoly) {
                // Entering the end polygon also pays the last leg to the end point, so its total
                // is a full path length. With 10 spent so far, 3 to the edge and 4 on to the end,
                // it is 17.
                cost = cur.cost + dist3D(cur.pos, pos) + dist3D(pos, end);
                heuristic = 0.f;
            } else {
                cost = cur.cost + dist3D(cur.pos, pos);
                heuristic = dist3D(pos, end) * kHeuristicScale;
            }
            const float total = cost + heuristic;
            // Only a strictly better total gets through. It may belong to a polygon already
            // closed; the assignment below then opens it again.
            if (!fresh && total >= nb.total) continue;
            nb = Node{stamp, false, top.poly, cost, total, pos};
            push({total, n});
            // The fallback for an unreachable end is the polygon whose entry point lies nearest it
            // in a straight line, whatever it cost to get there.
            if (heuristic < lastBestHeuristic) {
                lastBestHeuristic = heuristic;
                lastBest = n;
            }
        }
    }
    int at = reached ? endPoly : lastBest;
    partial = !reached;
    for (; at >= 0; at = node(at).parent) path.push_back(at);
    std::reverse(path.begin(), path.end());
}

void PortableMesh::corners(Vec3 start, Vec3 end, const int* path, int count, int maxCorners, int maxPolys, std::vector<Vec3>& out,
                           bool& reachedEnd) const {
    out.clear();
    reachedEnd = false;
    if (count <= 0 || maxCorners <= 0) return;
    auto add = [&](Vec3 p) {
        // Drops a corner equal to the previous one, or to the start when there is none yet. True
        // means the output is full and the caller must stop.
        if (samePoint(p, out.empty() ? start : out.back())) return false;
        out.push_back(p);
        return static_cast<int>(out.size()) >= maxCorners;
    };
    // The funnel: apex, and the left and right sides narrowed portal by portal; when one side
    // crosses the other, its end becomes a corner and the new apex.
    Vec3 apex = start, left = start, right = start;
    // Each side remembers the portal it came from, so that the scan can go back there when that
    // side becomes a corner.
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    // Only the first maxPolys polygons are looked through: past them the corridor's next portal
    // stands in for the end, so a long path costs no more per step than a short one.
    const bool cut = maxPolys > 0 && count > maxPolys;
    const int n = cut ? maxPolys : count;
    if (cut) {
        Vec3 l, r;
        // With maxPolys 8 and 20 polygons, end becomes the middle of the edge between path[7] and
        // path[8], so path[8] is the last entry read.
        if (portal(path[n - 1], path[n], l, r)) end = (l + r) * 0.5f;
    }
    for (int i = 0; i < n; ++i) {
        Vec3 l, r;
        if (i + 1 < n) {
            if (!portal(path[i], path[i + 1], l, r)) {
                // A broken corridor: head for the last good point.
                add(end);
                return;
            }
            // Starting on the portal itself: nothing to narrow.
            float t;
            if (i == 0 && distPtSegSqr2D(apex, l, r, t) < sqr(0.001f)) continue;
        } else {
            // The end acts as a portal of no width, which makes the funnel close on it and brings
            // out any corner still pending.
            l = r = end;
        }
        // The right side moves only if the new point does not widen the funnel. It is taken when
        // it is still short of the left side, or when the funnel has just restarted at the apex
        // and has no width. Otherwise it has crossed over, and the left end is a corner.
        if (triArea2D(apex, right, r) <= 0.f) {
            if (samePoint(apex, right) || triArea2D(apex, left, r) > 0.f) {
                right = r;
                rightIndex = i;
            } else {
                apex = left;
                apexIndex = leftIndex;
                if (add(apex)) return;
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                // The loop's increment resumes at the portal after the corner's own. Portals
                // already scanned past it are looked at again, now from the new apex.
                i = apexIndex;
                continue;
            }
        }
        // The mirror image for the left side, with both signs reversed.
        if (triArea2D(apex, left, l) >= 0.f) {
            if (samePoint(apex, left) || triArea2D(apex, right, l) < 0.f) {
                left = l;
                leftIndex = i;
            } else {
                apex = right;
                apexIndex = rightIndex;
                if (add(apex)) return;
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                i = apexIndex;
                continue;
            }
        }
    }
    // Without this, a straight run that never turned would give no corners. When start and end
    // coincide, the end is still added.
    if (out.empty() || !samePoint(out.back(), end)) {
        if (static_cast<int>(out.size()) >= maxCorners) return;
        out.push_back(end);
    }
    reachedEnd = !cut;
}

// Searches outward from startPoly, breadth first, until a polygon holds the end, while remembering
// the nearest wall point in case none does. The returned y is the end's own or interpolated along
// a wall edge, not taken from the detail mesh.
Vec3 PortableMesh::moveAlongSurface(int startPoly, Vec3 start, Vec3 end, unsigned mask, std::vector<int>& visited) const {
    visited.clear();
    if (startPoly < 0) return start;
    const unsigned stamp = nextStamp();
    auto node = [&](int i) -> Node& { return m_nodes[static_cast<size_t>(i)]; };
    // Marking on entry puts a polygon in the queue at most once, so the array never has to wrap
    // around.
    int queue[kMaxMoveNodes];
    int head = 0, tail = 0;
    queue[tail++] = startPoly;
    node(startPoly).stamp = stamp;
    node(startPoly).parent = -1;

    // Only polygons whose entry edge comes within half the move of its middle are searched.
    const Vec3 mid = (start + end) * 0.5f;
    // A move of 2 units searches within 1.001 of its middle. The small extra keeps a move of
    // almost no length from having a radius of zero.
    const float searchRadSqr = sqr(dist3D(start, end) * 0.5f + 0.001f);
    Vec3 bestPos = start;
    float bestDist = std::numeric_limits<float>::max();
    int bestPoly = startPoly;
    while (head < tail) {
        const int cur = queue[head++];
        const Poly& p = m_polys[static_cast<size_t>(cur)];
        if (insideXZ(p, end)) {
            bestPoly = cur;
            bestPos = end;
            break;
        }
        for (int j = 0; j < p.vertCount; ++j) {
            const Vec3 a = corner(p, j), b = corner(p, (j + 1) % p.vertCount);
            const int n = p.neighbour[j];
            float t;
            if (n < 0 || !allows(n, mask)) {
                // A wall: the move may end on it.
                const float d = distPtSegSqr2D(end, a, b, t);
                // Walls are compared by their distance to the wanted end, which makes a blocked
                // move slide along them. If no wall is met and the end is not found, the start is
                // returned.
                if (d < bestDist) {
                    bestDist = d;
                    bestPos = a + (b - a) * t;
                    bestPoly = cur;
                }
                continue;
            }
            if (node(n).stamp == stamp) continue;
            // This edge is too far off, but the polygon stays unmarked, so a nearer edge can still
            // lead into it.
            if (distPtSegSqr2D(mid, a, b, t) > searchRadSqr) continue;
            if (tail == kMaxMoveNodes) continue;
            node(n).stamp = stamp;
            node(n).parent = cur;
            queue[tail++] = n;
        }
    }
    // Parents lead from the final polygon back to startPoly, whose parent is -1; the reversal puts
    // startPoly first.
    for (int at = bestPoly; at >= 0; at = node(at).parent) visited.push_back(at);
    std::reverse(visited.begin(), visited.end());
    return bestPos;
}

}  // namespace eng
