// Detour's mesh, query and crowd behind the navigation service.
#ifdef GAME_NAV_DETOUR
#include "engine/nav/DetourBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"

namespace eng {

namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxCorners = 64;  // straight-path corners measured for the remaining distance
// DetourCrowd looks for each agent's next corners through its whole corridor every update, so a long
// corridor costs every frame in proportion to its length. The crowd is given at most kCorridorWindow
// polygons of a path; the rest waits here and is handed on once fewer than kRefillBelow are left, so
// the crowd walks between kRefillBelow - 1 and kCorridorWindow polygons of a long path. DetourCrowd
// plans again by itself when its corridor is under 10 polygons, does not reach the target and was
// planned over a second ago; a windowed corridor is short on purpose, so that clock is held at zero
// while a rest waits.
constexpr int kCorridorWindow = 4;
constexpr int kRefillBelow = 3;

Vec3 toVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

unsigned short flagsOf(int areaMask) { return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu); }

dtQueryFilter filterOf(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(flagsOf(areaMask));
    f.setExcludeFlags(0);
    return f;
}

// Keeps the polygon whose closest point is truly nearest: Detour's own nearest-polygon search ranks a
// point above a polygon by its height less the climb, and its box test is coarser than asked.
class TrueNearest final : public dtPolyQuery {
public:
    TrueNearest(const dtNavMeshQuery& q, const float* center, float maxDistance)
        : m_query(q), m_center(center), m_bestSqr(maxDistance * maxDistance) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float pt[3];
            if (dtStatusFailed(m_query.closestPointOnPoly(refs[i], m_center, pt, nullptr))) continue;
            float d = dtVdistSqr(pt, m_center);
            if (d <= m_bestSqr && (best == 0 || d < m_bestSqr)) {
                m_bestSqr = d;
                best = refs[i];
                dtVcopy(point, pt);
            }
        }
    }
    float bestSqr() const { return m_bestSqr; }
    dtPolyRef best = 0;
    float point[3] = {};

private:
    const dtNavMeshQuery& m_query;
    const float* m_center;
    float m_bestSqr;
};

dtCrowdAgentParams crowdParams(const NavAgentParams& p, unsigned char filter) {
    dtCrowdAgentParams c{};
    c.radius = p.radius;
    c.height = p.height;
    c.maxAcceleration = p.acceleration;
    c.maxSpeed = p.speed;
    c.collisionQueryRange = p.radius * 8.f;
    c.pathOptimizationRange = p.radius * 30.f;
    c.separationWeight = 2.f;
    c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                    DT_CROWD_OPTIMIZE_TOPO;
    c.obstacleAvoidanceType = 0;
    c.queryFilterType = filter;
    c.userData = nullptr;
    return c;
}

// Packs Recast's polygons into one Detour tile over the whole level.
dtNavMesh* packTile(const NavPolyMesh& built, const NavBuildSettings& s, Log& log) {
    const rcPolyMesh* pmesh = built.poly;
    const rcPolyMeshDetail* dmesh = built.detail;
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = pmesh->cs;
    params.ch = pmesh->ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        log.error("navigation mesh: Detour refused the polygon mesh");
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        log.error("navigation mesh: Detour could not load the mesh");
        return nullptr;
    }
    return mesh;
}

}  // namespace

// The rest of a path beyond the window the crowd walks: its polygons from polys[first] (the window's
// last) on, and the path's end. Refills move `first` on instead of copying the rest each time.
// The polygon at `first` is kept beside them too: it is read for every windowed walker every update.
struct DetourBackend::Tail {
    std::vector<dtPolyRef> polys;
    size_t first = 0;
    dtPolyRef firstPoly = 0;  // polys[first] while not empty
    float target[3] = {};

    bool empty() const { return first >= polys.size(); }
    dtPolyRef front() const { return firstPoly; }
    void moveOn(size_t by) {
        first += by;
        firstPoly = empty() ? 0 : polys[first];
    }
    void clear() {
        polys.clear();
        first = 0;
        firstPoly = 0;
    }
};

DetourBackend::DetourBackend() = default;

DetourBackend::~DetourBackend() { clear(); }

void DetourBackend::clear() {
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_capacity = 0;
    m_used = 0;
    m_maxRadius = 0.f;
    m_reports.clear();
    dtFreeNavMeshQuery(m_query);
    m_query = nullptr;
    dtFreeNavMesh(m_mesh);
    m_mesh = nullptr;
}

bool DetourBackend::build(const NavInputGeometry& geometry, const NavBuildSettings& settings, Log& log) {
    clear();
    std::unique_ptr<NavPolyMesh> built = buildPolyMesh(geometry, settings, log);
    if (!built) return false;
    m_mesh = packTile(*built, settings, log);
    if (!m_mesh) return false;
    m_query = dtAllocNavMeshQuery();
    if (!m_query || dtStatusFailed(m_query->init(m_mesh, kQueryNodes))) {
        log.error("navigation mesh: could not make a query");
        clear();
        return false;
    }
    return true;
}

int DetourBackend::polygonCount() const {
    if (!m_mesh) return 0;
    int n = 0;
    const dtNavMesh& mesh = *m_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

bool DetourBackend::nearest(Vec3 point, Vec3 halfExtents, int areaMask, Vec3& onMesh) const {
    if (!m_query || flagsOf(areaMask) == 0) return false;
    dtQueryFilter filter = filterOf(areaMask);
    dtPolyRef ref = 0;
    float pt[3];
    // Success with a zero reference means nothing was in the box.
    if (dtStatusFailed(m_query->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, pt)) || ref == 0) return false;
    onMesh = toVec(pt);
    return true;
}

bool DetourBackend::samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) const {
    hit = NavHit{};
    hit.position = point;
    if (!m_query || flagsOf(areaMask) == 0 || !(maxDistance >= 0.f)) return false;
    dtQueryFilter filter = filterOf(areaMask);
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    TrueNearest collector(*m_query, &point.x, maxDistance);
    m_query->queryPolygons(&point.x, ext, &filter, &collector);
    if (collector.best == 0) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m_mesh->getTileAndPolyByRefUnsafe(collector.best, &tile, &poly);
    hit.position = toVec(collector.point);
    hit.distance = std::sqrt(collector.bestSqr());
    hit.area = poly ? poly->getArea() : 0;
    hit.found = true;
    return true;
}

// ---- the crowd ----

bool DetourBackend::makeCrowd(int capacity, float maxAgentRadius) {
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_reports.clear();
    m_capacity = 0;
    m_used = 0;
    m_filterCount = 0;
    if (!m_mesh) return false;
    m_crowd = dtAllocCrowd();
    if (!m_crowd || !m_crowd->init(capacity, maxAgentRadius, m_mesh)) {
        dtFreeCrowd(m_crowd);
        m_crowd = nullptr;
        return false;
    }
    m_capacity = capacity;
    m_maxRadius = maxAgentRadius;
    m_tails.assign(static_cast<size_t>(capacity), Tail{});
    m_reports.assign(static_cast<size_t>(capacity), NavAgentReport{});
    // One avoidance setting for every agent: a medium-quality adaptive sampling (Detour's sample
    // "medium"), which keeps 200 agents well inside a frame.
    dtObstacleAvoidanceParams avoid = *m_crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    m_crowd->setObstacleAvoidanceParams(0, &avoid);
    m_filterMasks[0] = -1;
    *m_crowd->getEditableFilter(0) = filterOf(-1);
    m_filterCount = 1;
    return true;
}

int DetourBackend::filterFor(int areaMask, Log& log) {
    const unsigned short flags = flagsOf(areaMask);
    for (int i = 0; i < m_filterCount; ++i)
        if (flagsOf(m_filterMasks[i]) == flags) return i;
    if (m_filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        log.error(fmt::format("navigation: more than {} different agent area masks; mask {} walks all areas",
                              DT_CROWD_MAX_QUERY_FILTER_TYPE, areaMask));
        return 0;
    }
    m_filterMasks[m_filterCount] = areaMask;
    *m_crowd->getEditableFilter(m_filterCount) = filterOf(areaMask);
    return m_filterCount++;
}

int DetourBackend::addAgent(Vec3 position, const NavAgentParams& params, Log& log) {
    if (!m_crowd || m_used >= m_capacity) return -1;
    dtCrowdAgentParams c = crowdParams(params, static_cast<unsigned char>(filterFor(params.areaMask, log)));
    int slot = m_crowd->addAgent(&position.x, &c);
    if (slot >= 0) ++m_used;
    writeReport(slot);
    return slot;
}

void DetourBackend::removeAgent(int slot) {
    if (!m_crowd || slot < 0) return;
    if (m_crowd->getAgent(slot)->active) --m_used;
    m_crowd->removeAgent(slot);
    m_tails[static_cast<size_t>(slot)].clear();
    writeReport(slot);
}

void DetourBackend::setAgentParams(int slot, const NavAgentParams& params, Log& log) {
    if (!m_crowd || slot < 0) return;
    dtCrowdAgentParams c = crowdParams(params, static_cast<unsigned char>(filterFor(params.areaMask, log)));
    m_crowd->updateAgentParameters(slot, &c);
    writeReport(slot);
}

bool DetourBackend::requestTarget(int slot, Vec3 target, Vec3 halfExtents, Vec3& resolved) {
    if (!m_crowd || slot < 0) return false;
    const dtCrowdAgent* ag = m_crowd->getAgent(slot);
    const dtQueryFilter* filter = m_crowd->getFilter(ag->params.queryFilterType);
    dtPolyRef ref = 0;
    float pt[3];
    if (dtStatusFailed(m_query->findNearestPoly(&target.x, &halfExtents.x, filter, &ref, pt)) || ref == 0) return false;
    if (!m_crowd->requestMoveTarget(slot, ref, pt)) return false;
    m_tails[static_cast<size_t>(slot)].clear();
    writeReport(slot);
    resolved = toVec(pt);
    return true;
}

void DetourBackend::clearTarget(int slot) {
    if (!m_crowd || slot < 0) return;
    m_crowd->resetMoveTarget(slot);
    m_tails[static_cast<size_t>(slot)].clear();
    dtCrowdAgent* ag = m_crowd->getEditableAgent(slot);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    writeReport(slot);
}

void DetourBackend::setVelocity(int slot, Vec3 v) {
    if (!m_crowd || slot < 0) return;
    dtVcopy(m_crowd->getEditableAgent(slot)->vel, &v.x);
    writeReport(slot);
}

// The agent's state as the crowd holds it, read from its report: every call that changes an agent
// writes the report again, and so does each update.
Vec3 DetourBackend::position(int slot) const { return report(slot).position; }

Vec3 DetourBackend::velocity(int slot) const { return report(slot).velocity; }

bool DetourBackend::onMesh(int slot) const { return m_crowd && slot >= 0 && report(slot).onMesh; }

namespace {
NavPathState pathStateOf(const dtCrowdAgent& ag) {
    switch (ag.targetState) {
        case DT_CROWDAGENT_TARGET_FAILED: return NavPathState::Failed;
        case DT_CROWDAGENT_TARGET_VALID: return NavPathState::Valid;
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: return NavPathState::Pending;
        default: return NavPathState::None;
    }
}
}  // namespace

void DetourBackend::writeReport(int slot) {
    if (!m_crowd || slot < 0 || slot >= m_capacity) return;
    const dtCrowdAgent* ag = m_crowd->getAgent(slot);
    const Tail& tail = m_tails[static_cast<size_t>(slot)];
    NavAgentReport& r = m_reports[static_cast<size_t>(slot)];
    r.position = toVec(ag->npos);
    r.velocity = toVec(ag->vel);
    r.distanceToPathEnd = dtVdist(ag->npos, tail.empty() ? ag->corridor.getTarget() : tail.target);
    r.pathState = pathStateOf(*ag);
    r.onMesh = ag->state != DT_CROWDAGENT_STATE_INVALID;
}

NavPathState DetourBackend::pathState(int slot) const {
    if (!m_crowd || slot < 0) return NavPathState::None;
    return report(slot).pathState;
}

float DetourBackend::distanceToPathEnd(int slot) const { return report(slot).distanceToPathEnd; }

float DetourBackend::remainingDistance(int slot) const {
    const dtCrowdAgent* ag = m_crowd->getAgent(slot);
    const Tail& tail = m_tails[static_cast<size_t>(slot)];
    // Measured along the whole path: the window the crowd walks and the rest still waiting here.
    const dtPolyRef* path = ag->corridor.getPath();
    int count = ag->corridor.getPathCount();
    const float* end = ag->corridor.getTarget();
    std::vector<dtPolyRef> whole;
    if (!tail.empty()) {
        whole.assign(path, path + count);
        whole.insert(whole.end(), tail.polys.begin() + static_cast<std::ptrdiff_t>(tail.first + 1), tail.polys.end());
        path = whole.data();
        count = static_cast<int>(whole.size());
        end = tail.target;
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(m_query->findStraightPath(ag->npos, end, path, count, corners, flags, nullptr, &n, kMaxCorners, 0)) || n == 0)
        return dtVdist(ag->npos, end);
    float sum = dtVdist(ag->npos, corners);
    for (int i = 1; i < n; ++i) sum += dtVdist(&corners[3 * (i - 1)], &corners[3 * i]);
    // More corners than measured: the rest is at least the straight line to the end.
    if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) sum += dtVdist(&corners[3 * (n - 1)], end);
    return sum;
}

void DetourBackend::windowCorridors() {
    // One walk over the crowd: each agent's window, then its replanning clock and its report (the
    // crowd's agents are large, and a second walk over a large crowd reads them from far memory again).
    for (int slot = 0; slot < m_capacity; ++slot) {
        dtCrowdAgent* ag = m_crowd->getEditableAgent(slot);
        Tail& tail = m_tails[static_cast<size_t>(slot)];
        windowCorridor(ag, tail);
        if (!tail.empty()) ag->targetReplanTime = 0.f;
        if (ag->active) writeReport(slot);  // a free slot's report was written when it was freed
    }
}

void DetourBackend::windowCorridor(dtCrowdAgent* ag, Tail& tail) {
    dtPolyRef window[kCorridorWindow];
    if (!ag->active || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        tail.clear();
        return;
    }
    dtPathCorridor& c = ag->corridor;
    const int n = c.getPathCount();
    const dtPolyRef* path = c.getPath();
    if (n == 0) return;
    // The crowd planned again (its corridor no longer ends where the rest begins): its own path stands.
    if (!tail.empty() && path[n - 1] != tail.front()) tail.clear();

    if (tail.empty()) {
        if (n <= kCorridorWindow) return;
        // A new long path from the crowd: it walks the first kCorridorWindow polygons, the rest waits.
        tail.polys.assign(path + (kCorridorWindow - 1), path + n);
        tail.first = 0;
        tail.firstPoly = tail.polys.front();
        dtVcopy(tail.target, c.getTarget());
        float windowEnd[3];
        if (dtStatusFailed(m_query->closestPointOnPoly(path[kCorridorWindow - 1], tail.target, windowEnd, nullptr))) {
            tail.clear();
            return;
        }
        std::copy(path, path + kCorridorWindow, window);
        c.setCorridor(windowEnd, window, kCorridorWindow);
        return;
    }
    if (n >= kRefillBelow) return;

    // Refill: the corridor (ending at the rest's first polygon) and as much of the rest as fits.
    const size_t restAfter = tail.polys.size() - tail.first - 1;  // beyond the shared polygon
    const size_t take = std::min(restAfter, static_cast<size_t>(kCorridorWindow - n));
    std::copy(path, path + n, window);
    std::copy(tail.polys.begin() + static_cast<std::ptrdiff_t>(tail.first + 1),
              tail.polys.begin() + static_cast<std::ptrdiff_t>(tail.first + 1 + take), window + n);
    const int count = n + static_cast<int>(take);
    if (take == restAfter) {
        // The rest fits: the crowd walks to the path's real end.
        float end[3];
        dtVcopy(end, tail.target);
        tail.clear();
        c.setCorridor(end, window, count);
        return;
    }
    // The window ends at the point of its last polygon nearest the path's end.
    float windowEnd[3];
    if (dtStatusFailed(m_query->closestPointOnPoly(window[count - 1], tail.target, windowEnd, nullptr))) {
        tail.clear();
        return;
    }
    tail.moveOn(take);
    c.setCorridor(windowEnd, window, count);
}

void DetourBackend::update(float dt) {
    if (!m_crowd) return;
    m_crowd->update(dt, nullptr);
    windowCorridors();
}

}  // namespace eng

#endif  // GAME_NAV_DETOUR
