// Recast's pipeline from triangles to a polygon mesh: voxelise, filter what an agent cannot stand on,
// cut obstacles out, shrink by the agent radius, split into regions, trace and triangulate.
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <Recast.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Recast's errors go to the game's log.
class BuildContext final : public rcContext {
public:
    explicit BuildContext(Log& log) : rcContext(true), m_log(log) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) m_log.error(std::string("navigation mesh: ") + msg);
    }

private:
    Log& m_log;
};

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};

// Voxel counts from world lengths; the small slack keeps 0.4 / 0.1 at 4 cells despite float rounding.
int cellsUp(float length, float cell) { return static_cast<int>(std::ceil(length / cell - 1e-3f)); }
int cellsDown(float length, float cell) { return static_cast<int>(std::floor(length / cell + 1e-3f)); }

// Polygons of up to six corners, as Detour's tiles hold.
constexpr int kVertsPerPoly = 6;

}  // namespace

NavPolyMesh::NavPolyMesh() = default;

NavPolyMesh::~NavPolyMesh() {
    rcFreePolyMeshDetail(detail);
    rcFreePolyMesh(poly);
}

std::unique_ptr<NavPolyMesh> buildPolyMesh(const NavInputGeometry& geo, const NavBuildSettings& s, Log& log) {
    BuildContext ctx(log);
    if (geo.vertices.empty() || geo.triangleArea.empty()) return nullptr;

    const int nverts = static_cast<int>(geo.vertices.size());
    const int ntris = static_cast<int>(geo.triangleArea.size());
    const float* verts = &geo.vertices[0].x;  // glm::vec3 is three packed floats

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = std::max(3, cellsUp(s.agentHeight, s.cellHeight));
    cfg.walkableClimb = std::max(0, cellsDown(s.agentMaxClimb, s.cellHeight));
    cfg.walkableRadius = std::max(0, cellsUp(s.agentRadius, s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = s.cellSize * 6.f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // One cell of margin so ground reaching the bounds is not shaved by rounding.
    for (int i : {0, 2}) {
        cfg.bmin[i] -= s.cellSize;
        cfg.bmax[i] += s.cellSize;
    }
    // Recast rounds a surface up to the next cell boundary. Boundaries on whole multiples of the cell
    // height (in world space), nudged a hair up, keep ground at such heights (0, 0.5, 1.5) exact
    // instead of one cell high by float noise.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / s.cellHeight) * s.cellHeight - s.cellHeight + s.cellHeight * 1e-3f;
    cfg.bmax[1] += s.cellHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Per triangle: our area + 1 where an agent can stand on it (Recast's 0 is "not walkable").
    const float walkableCos = std::cos(s.agentMaxSlope / 180.f * 3.14159265f);
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    for (int t = 0; t < ntris; ++t) {
        int area = geo.triangleArea[static_cast<size_t>(t)];
        if (area < 0) continue;
        const Vec3& a = geo.vertices[static_cast<size_t>(geo.triangles[3 * t])];
        const Vec3& b = geo.vertices[static_cast<size_t>(geo.triangles[3 * t + 1])];
        const Vec3& c = geo.vertices[static_cast<size_t>(geo.triangles[3 * t + 2])];
        Vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        if (len > 0.f && n.y / len > walkableCos) areas[static_cast<size_t>(t)] = static_cast<unsigned char>(area + 1);
    }

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    if (!rcRasterizeTriangles(&ctx, verts, nverts, geo.triangles.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return nullptr;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return nullptr;
    solid.reset();

    // Obstacles: the whole ground outline goes, low ones included (a low box would otherwise be stepped
    // onto); done before the erosion, so agents keep their radius from it too.
    for (const NavObstacleOutline& o : geo.obstacles) {
        std::vector<float> poly;
        for (Vec2 p : o.hull) poly.insert(poly.end(), {p.x, o.minY, p.y});
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.hull.size()), o.minY - s.agentMaxClimb, o.maxY + s.cellHeight,
                             RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return nullptr;
    auto out = std::make_unique<NavPolyMesh>();
    out->poly = rcAllocPolyMesh();
    if (!out->poly || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *out->poly)) return nullptr;
    out->detail = rcAllocPolyMeshDetail();
    if (!out->detail || !rcBuildPolyMeshDetail(&ctx, *out->poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *out->detail))
        return nullptr;
    rcPolyMesh* pmesh = out->poly;
    rcPolyMeshDetail* dmesh = out->detail;
    if (pmesh->npolys == 0) return nullptr;
    // Recast lifts the detail samples one cell above the polygon corners; drop them back onto the
    // ground so agents do not bob over uneven polygons.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= cfg.ch;
    if (pmesh->nverts >= 0xffff) {
        log.error("navigation mesh: the level has too many vertices for one tile; raise cellSize");
        return nullptr;
    }

    // Detour's default filter refuses polygons without flags: one flag bit per area (the portable
    // backend reads the same bits).
    for (int i = 0; i < pmesh->npolys; ++i) {
        int area = std::max(0, static_cast<int>(pmesh->areas[i]) - 1);
        pmesh->areas[i] = static_cast<unsigned char>(area);
        pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }

    return out;
}

}  // namespace eng
