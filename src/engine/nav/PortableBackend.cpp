// The portable navigation backend: our own crowd over Recast's polygon mesh.
#include "engine/nav/PortableBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"

namespace eng {

namespace {

// Corners looked ahead for steering: the next one, bent toward the one after it.
constexpr int kSteerCorners = 2;
constexpr int kMaxCorners = 64;  // corners measured for the remaining distance
// Polygons of the corridor looked through for the steering corners: enough to see past the next
// turn, and the same work for a path across a large level as for a short one. The fewer, the sooner a
// walker far from its end does as much work as one near it (whose corridor is short): with 6, a
// walker on a large floor looked through half as many again as one on a floor a quarter the size.
// The level with roamers plans no path of more than 4 polygons, so it walks as it did with 6.
constexpr int kSteerPolys = 4;
// The polygons walked into in one step are looked for among this many at the corridor's front.
constexpr int kMergeWindow = 64;
// A corner this close (units, seen from above) is already reached.
constexpr float kMinCornerDistance = 0.01f;
// Neighbours are looked for this many radii around; separation fades out at the same distance.
constexpr float kNeighbourRadii = 8.f;
constexpr float kSeparationWeight = 2.f;
// Overlapping agents are pushed apart over this many passes, each undoing this share of the overlap.
constexpr int kCollisionPasses = 4;
constexpr float kCollisionResolve = 0.7f;
// Slower than this (units per second) an agent stands.
constexpr float kMinSpeed = 1e-4f;

unsigned maskBits(int areaMask) { return static_cast<unsigned>(areaMask) & 0xffffu; }

float sqr(float v) { return v * v; }

float length2D(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

float dist3D(Vec3 a, Vec3 b) { return std::sqrt(sqr(a.x - b.x) + sqr(a.y - b.y) + sqr(a.z - b.z)); }

// Without a path the corridor is only the polygon the agent stands on (an agent's head stays right).
void keepFirst(std::vector<int>& corridor) {
    if (corridor.size() > 1) corridor.erase(corridor.begin() + 1, corridor.end());
}

}  // namespace

bool PortableBackend::build(const NavInputGeometry& geometry, const NavBuildSettings& settings, Log& log) {
    clear();
    std::unique_ptr<NavPolyMesh> built = buildPolyMesh(geometry, settings, log);
    if (!built) return false;
    m_climb = settings.agentMaxClimb;
    if (!m_mesh.build(*built, m_climb)) {
        log.error("navigation mesh: no polygon was left");
        m_mesh.clear();
        return false;
    }
    return true;
}

void PortableBackend::clear() {
    m_hasCrowd = false;
    m_agents.clear();
    m_reports.clear();
    m_used = 0;
    m_maxRadius = 0.f;
    m_mesh.clear();
}

bool PortableBackend::nearest(Vec3 point, Vec3 halfExtents, int areaMask, Vec3& onMesh) const {
    if (m_mesh.empty() || maskBits(areaMask) == 0) return false;
    return m_mesh.nearest(point, halfExtents, maskBits(areaMask), onMesh) >= 0;
}

bool PortableBackend::samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) const {
    hit = NavHit{};
    hit.position = point;
    if (m_mesh.empty() || maskBits(areaMask) == 0 || !(maxDistance >= 0.f)) return false;
    std::vector<int> polys;
    m_mesh.polygonsInBox(point, Vec3(maxDistance), maskBits(areaMask), polys);
    float bestSqr = maxDistance * maxDistance;
    int best = -1;
    Vec3 bestPoint{0.f};
    for (int i : polys) {
        const Vec3 c = m_mesh.closestPoint(i, point);
        const Vec3 d = c - point;
        const float dsq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (dsq <= bestSqr && (best < 0 || dsq < bestSqr)) {
            bestSqr = dsq;
            best = i;
            bestPoint = c;
        }
    }
    if (best < 0) return false;
    hit.position = bestPoint;
    hit.distance = std::sqrt(bestSqr);
    hit.area = m_mesh.area(best);
    hit.found = true;
    return true;
}

// ---- the crowd ----

bool PortableBackend::makeCrowd(int capacity, float maxAgentRadius) {
    m_agents.clear();
    m_reports.clear();
    m_used = 0;
    m_hasCrowd = false;
    if (m_mesh.empty() || capacity <= 0) return false;
    m_agents.resize(static_cast<size_t>(capacity));
    m_reports.assign(static_cast<size_t>(capacity), NavAgentReport{});
    m_maxRadius = maxAgentRadius;
    // One cell holds a whole neighbour search radius: a search looks at 3 x 3 cells.
    m_cellSize = std::max(0.5f, maxAgentRadius * kNeighbourRadii);
    m_gridMin = m_mesh.boundsMin();
    const Vec3 hi = m_mesh.boundsMax();
    m_gridW = std::max(1, static_cast<int>(std::ceil((hi.x - m_gridMin.x) / m_cellSize)) + 1);
    m_gridH = std::max(1, static_cast<int>(std::ceil((hi.z - m_gridMin.z) / m_cellSize)) + 1);
    m_hasCrowd = true;
    return true;
}

const PortableBackend::Agent* PortableBackend::agentAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(m_agents.size()) || !m_agents[static_cast<size_t>(slot)].active) return nullptr;
    return &m_agents[static_cast<size_t>(slot)];
}

PortableBackend::Agent* PortableBackend::agentAt(int slot) {
    return const_cast<Agent*>(static_cast<const PortableBackend*>(this)->agentAt(slot));
}

int PortableBackend::addAgent(Vec3 position, const NavAgentParams& params, Log&) {
    if (!m_hasCrowd) return -1;
    for (size_t i = 0; i < m_agents.size(); ++i) {
        Agent& a = m_agents[i];
        if (a.active) continue;
        a = Agent{};
        a.active = true;
        a.params = params;
        a.pos = position;
        // Placed on the mesh near where it stands, as Detour's crowd does.
        const Vec3 ext(m_maxRadius * 2.f, m_maxRadius * 1.5f, m_maxRadius * 2.f);
        Vec3 on;
        if (int poly = m_mesh.nearest(position, ext, maskBits(params.areaMask), on); poly >= 0) {
            a.pos = on;
            a.corridor.push_back(poly);
            syncHead(a);
        }
        a.next = a.pos;
        ++m_used;
        writeReport(i);
        return static_cast<int>(i);
    }
    return -1;
}

void PortableBackend::removeAgent(int slot) {
    if (Agent* a = agentAt(slot)) {
        *a = Agent{};
        --m_used;
        writeReport(static_cast<size_t>(slot));
    }
}

void PortableBackend::setAgentParams(int slot, const NavAgentParams& params, Log&) {
    Agent* a = agentAt(slot);
    if (!a) return;
    const bool newMask = maskBits(a->params.areaMask) != maskBits(params.areaMask);
    a->params = params;
    // Other areas allowed or refused: the path is planned again toward the same goal.
    if (newMask && a->state == NavPathState::Valid && !a->corridor.empty()) plan(*a, a->goalPoly, a->goal);
    writeReport(static_cast<size_t>(slot));
}

void PortableBackend::plan(Agent& a, int targetPoly, Vec3 target) {
    a.goalPoly = targetPoly;
    a.goal = target;
    const unsigned mask = maskBits(a.params.areaMask);
    bool partial = false;
    m_mesh.findPath(a.head[0], a.pos, targetPoly, target, mask, m_scratchPolys, partial);
    if (m_scratchPolys.empty()) {
        a.state = NavPathState::Failed;
        keepFirst(a.corridor);
        return;
    }
    a.corridor = m_scratchPolys;
    a.corridorDistinct = true;
    syncHead(a);
    // A partial path ends at the point of its last polygon nearest the target.
    a.target = partial ? m_mesh.closestPoint(a.corridor.back(), target) : target;
    a.state = NavPathState::Valid;
}

bool PortableBackend::requestTarget(int slot, Vec3 target, Vec3 halfExtents, Vec3& resolved) {
    Agent* a = agentAt(slot);
    if (!a) return false;
    Vec3 on;
    const int poly = m_mesh.nearest(target, halfExtents, maskBits(a->params.areaMask), on);
    if (poly < 0) return false;
    resolved = on;
    if (a->corridor.empty()) {
        a->state = NavPathState::Failed;  // off the mesh: nowhere to plan from
        writeReport(static_cast<size_t>(slot));
        return true;
    }
    plan(*a, poly, on);
    writeReport(static_cast<size_t>(slot));
    return true;
}

void PortableBackend::clearTarget(int slot) {
    Agent* a = agentAt(slot);
    if (!a) return;
    a->state = NavPathState::None;
    keepFirst(a->corridor);
    a->vel = a->desired = Vec3(0.f);
    writeReport(static_cast<size_t>(slot));
}

void PortableBackend::setVelocity(int slot, Vec3 v) {
    if (Agent* a = agentAt(slot)) {
        a->vel = v;
        writeReport(static_cast<size_t>(slot));
    }
}

void PortableBackend::writeReport(size_t slot) {
    const Agent& a = m_agents[slot];
    NavAgentReport& r = m_reports[slot];
    if (!a.active) {
        r = NavAgentReport{};
        return;
    }
    r.position = a.pos;
    r.velocity = a.vel;
    r.distanceToPathEnd = dist3D(a.pos, a.target);
    r.pathState = a.state;
    r.onMesh = !a.corridor.empty();
}

// Read from the reports: every call that changes an agent writes its report again, and so does each
// update.
Vec3 PortableBackend::position(int slot) const { return report(slot).position; }

Vec3 PortableBackend::velocity(int slot) const { return report(slot).velocity; }

bool PortableBackend::onMesh(int slot) const { return report(slot).onMesh; }

NavPathState PortableBackend::pathState(int slot) const { return report(slot).pathState; }

float PortableBackend::distanceToPathEnd(int slot) const { return report(slot).distanceToPathEnd; }

float PortableBackend::remainingDistance(int slot) const {
    const Agent* a = agentAt(slot);
    if (!a || a->corridor.empty()) return 0.f;
    std::vector<Vec3>& corners = m_scratchMeasure;
    bool reachedEnd = false;
    m_mesh.corners(a->pos, a->target, a->corridor, kMaxCorners, 0, corners, reachedEnd);
    float sum = 0.f;
    Vec3 from = a->pos;
    for (Vec3 c : corners) {
        sum += dist3D(from, c);
        from = c;
    }
    // More corners than measured: the rest is at least the straight line to the end.
    if (!reachedEnd) sum += dist3D(from, a->target);
    return sum;
}

// ---- one step ----

// Every agent on the mesh gets a place in cell order (its rank), and the step's reads of other agents
// go to small arrays by rank: agents near each other are near in them, where by slot they lie wherever
// they joined. Nothing an agent's step works out depends on the order agents are walked in; ties
// between neighbours as near as each other are broken by slot.
void PortableBackend::findNeighbours() {
    const int cells = m_gridW * m_gridH;
    m_cellStart.assign(static_cast<size_t>(cells) + 1, 0);
    m_agentCell.assign(m_agents.size(), -1);
    m_rank.assign(m_agents.size(), -1);
    auto cellOf = [&](Vec3 p, int& cx, int& cz) {
        cx = std::clamp(static_cast<int>(std::floor((p.x - m_gridMin.x) / m_cellSize)), 0, m_gridW - 1);
        cz = std::clamp(static_cast<int>(std::floor((p.z - m_gridMin.z) / m_cellSize)), 0, m_gridH - 1);
    };
    // One walk over the agents themselves (a large crowd's agents do not stay near at hand for a
    // second); the ranking below reads what it gathers.
    m_slotItems.resize(m_agents.size());
    for (size_t i = 0; i < m_agents.size(); ++i) {
        const Agent& a = m_agents[i];
        if (!a.active || a.corridor.empty()) continue;
        int cx, cz;
        cellOf(a.pos, cx, cz);
        m_agentCell[i] = cz * m_gridW + cx;
        ++m_cellStart[static_cast<size_t>(m_agentCell[i]) + 1];
        m_slotItems[i] = CellItem{a.pos, a.params.height, a.params.radius, static_cast<int>(i)};
    }
    for (int c = 0; c < cells; ++c) m_cellStart[static_cast<size_t>(c) + 1] += m_cellStart[static_cast<size_t>(c)];
    const size_t ranked = static_cast<size_t>(m_cellStart.back());
    m_cellItems.resize(ranked);
    m_near.resize(ranked);
    m_cellFill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    // Agents go in slot order, so each cell lists them in slot order: the search is repeatable.
    for (size_t i = 0; i < m_agents.size(); ++i)
        if (m_agentCell[i] >= 0) {
            const int rank = m_cellFill[static_cast<size_t>(m_agentCell[i])]++;
            m_rank[i] = rank;
            m_cellItems[static_cast<size_t>(rank)] = m_slotItems[i];
        }

    // Candidates in range are gathered without a branch on each test and then sorted in: most candidates
    // a search looks at are out of range, and that test would be a guess the processor often loses.
    constexpr int kBatch = 32;
    float candSqr[kBatch];
    int candRank[kBatch];
    for (size_t r = 0; r < ranked; ++r) {
        const CellItem& a = m_cellItems[r];
        Near& near = m_near[r];
        near.count = 0;
        const float range = a.radius * kNeighbourRadii;
        const float rangeSqr = range * range;
        float nearestSqr[kMaxNeighbours];
        int nearestSlot[kMaxNeighbours];
        // Keeps the nearest few, nearest first, ties by slot: the same few in whatever order they come.
        auto keep = [&](float dsq, int rank) {
            const int j = m_cellItems[static_cast<size_t>(rank)].slot;
            auto before = [&](int m) { return nearestSqr[m] > dsq || (nearestSqr[m] == dsq && nearestSlot[m] > j); };
            int at;
            if (near.count < kMaxNeighbours)
                at = near.count++;
            else if (before(kMaxNeighbours - 1))
                at = kMaxNeighbours - 1;
            else
                return;
            for (; at > 0 && before(at - 1); --at) {
                nearestSqr[at] = nearestSqr[at - 1];
                nearestSlot[at] = nearestSlot[at - 1];
                near.rank[at] = near.rank[at - 1];
            }
            nearestSqr[at] = dsq;
            nearestSlot[at] = j;
            near.rank[at] = rank;
        };
        int candidates = 0;
        int x0, z0, x1, z1;
        cellOf(a.pos - Vec3(range), x0, z0);
        cellOf(a.pos + Vec3(range), x1, z1);
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                const int c = cz * m_gridW + cx;
                for (int k = m_cellStart[static_cast<size_t>(c)]; k < m_cellStart[static_cast<size_t>(c) + 1]; ++k) {
                    const CellItem& n = m_cellItems[static_cast<size_t>(k)];
                    const Vec3 d = a.pos - n.pos;
                    const float dsq = d.x * d.x + d.z * d.z;
                    const bool inRange = (static_cast<size_t>(k) != r) & (std::fabs(d.y) < (a.height + n.height) * 0.5f) &
                                         !(dsq > rangeSqr);
                    candSqr[candidates] = dsq;
                    candRank[candidates] = k;
                    candidates += inRange ? 1 : 0;
                    if (candidates == kBatch) {
                        for (int m = 0; m < candidates; ++m) keep(candSqr[m], candRank[m]);
                        candidates = 0;
                    }
                }
            }
        for (int m = 0; m < candidates; ++m) keep(candSqr[m], candRank[m]);
    }
}

void PortableBackend::steer(Agent& a, float) {
    a.desired = Vec3(0.f);
    if (a.state != NavPathState::Valid) return;
    bool reachedEnd = false;
    static_assert(kSteerPolys < kHead, "the corner search reads one polygon past those it looks through");
    m_mesh.corners(a.pos, a.target, a.head, std::min(static_cast<int>(a.corridor.size()), kHead), kSteerCorners, kSteerPolys,
                   m_scratchCorners, reachedEnd);
    std::vector<Vec3>& c = m_scratchCorners;
    // Corners already reached are dropped.
    size_t first = 0;
    while (first < c.size() && length2D(c[first] - a.pos) <= kMinCornerDistance) ++first;
    c.erase(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(first));
    if (!c.empty()) {
        // Heads for the first corner, bent toward the one after it so turns start early.
        Vec3 d0 = c[0] - a.pos, d1 = c[std::min<size_t>(1, c.size() - 1)] - a.pos;
        d0.y = d1.y = 0.f;
        const float len0 = length2D(d0), len1 = length2D(d1);
        if (len1 > 0.001f) d1 /= len1;
        Vec3 dir(d0.x - d1.x * len0 * 0.5f, 0.f, d0.z - d1.z * len0 * 0.5f);
        const float len = length2D(dir);
        if (len > 1e-6f) {
            dir /= len;
            // Slows down within two radii of the end of the path.
            const float slowDown = a.params.radius * 2.f;
            float scale = 1.f;
            if (reachedEnd && slowDown > 0.f) scale = std::min(length2D(c.back() - a.pos), slowDown) / slowDown;
            a.desired = dir * (a.params.speed * scale);
        }
    }
    // Separation: a push away from each neighbour, fading to nothing at the search range.
    const float range = a.params.radius * kNeighbourRadii;
    if (range <= 0.f) return;
    Vec3 push(0.f);
    float weights = 0.f;
    const Near& near = m_near[static_cast<size_t>(m_rank[static_cast<size_t>(&a - m_agents.data())])];
    for (int k = 0; k < near.count; ++k) {
        Vec3 d = a.pos - m_cellItems[static_cast<size_t>(near.rank[k])].pos;
        d.y = 0.f;
        const float dsq = d.x * d.x + d.z * d.z;
        if (dsq < 1e-5f || dsq > range * range) continue;
        const float dist = std::sqrt(dsq);
        const float w = kSeparationWeight * (1.f - sqr(dist / range));
        push += d * (w / dist);
        weights += 1.f;
    }
    if (weights > 1e-4f) {
        a.desired += push * (1.f / weights);
        // No faster than its top speed.
        const float speedSqr = a.desired.x * a.desired.x + a.desired.z * a.desired.z;
        const float top = sqr(a.params.speed);
        if (speedSqr > top) a.desired *= top / speedSqr;
    }
}

void PortableBackend::prefetchAgent(int slot) const {
    const char* p = reinterpret_cast<const char*>(&m_agents[static_cast<size_t>(slot)]);
    for (size_t at = 0; at < sizeof(Agent); at += 64) __builtin_prefetch(p + at);
}

void PortableBackend::update(float dt) {
    if (!m_hasCrowd || !(dt > 0.f)) return;
    findNeighbours();
    // Each agent on the mesh (ranked) steers, then turns its velocity toward the desired one at no more
    // than its acceleration. Steering reads the others' positions only, which this leaves as they are,
    // so one walk does both. The walks that read the mesh go by rank, that is cell by cell: agents
    // that follow one another there stand near one another, on the same few polygons, which a large
    // mesh would otherwise have to bring in again for each agent. Each agent's result depends on
    // nothing the walk changes in others, so the order gives the same results as any other.
    const size_t ranked = m_cellItems.size();
    m_rankNext.resize(ranked);
    for (size_t rank = 0; rank < ranked; ++rank) {
        if (rank + kPrefetchAhead < ranked) prefetchAgent(m_cellItems[rank + kPrefetchAhead].slot);
        Agent& a = m_agents[static_cast<size_t>(m_cellItems[rank].slot)];
        steer(a, dt);
        Vec3 dv = a.desired - a.vel;
        const float ds = dist3D(dv, Vec3(0.f));
        const float maxDelta = a.params.acceleration * dt;
        if (ds > maxDelta) dv *= maxDelta / ds;
        a.vel += dv;
        a.next = a.pos;
        if (dist3D(a.vel, Vec3(0.f)) > kMinSpeed)
            a.next += a.vel * dt;
        else
            a.vel = Vec3(0.f);
        m_rankNext[rank] = Vec2(a.next.x, a.next.z);
    }

    // Overlapping agents push each other apart, half the overlap each, over a few passes, on the arrays
    // by rank; the points go back to the agents after the last. The pushes are flat, so a point's height
    // stays as it was.
    m_rankDisp.resize(ranked);
    for (int pass = 0; pass < kCollisionPasses; ++pass) {
        for (size_t r = 0; r < ranked; ++r) {
            const Vec2 me = m_rankNext[r];
            const float radius = m_cellItems[r].radius;
            const Near& near = m_near[r];
            Vec3 disp(0.f);
            float weights = 0.f;
            for (int k = 0; k < near.count; ++k) {
                const size_t nr = static_cast<size_t>(near.rank[k]);
                const Vec2 n = m_rankNext[nr];
                Vec3 d(me.x - n.x, 0.f, me.y - n.y);
                const float reach = radius + m_cellItems[nr].radius;
                const float dsq = d.x * d.x + d.z * d.z;
                if (dsq > reach * reach) continue;
                const float dist = std::sqrt(dsq);
                float pen;
                if (dist < 1e-4f) {
                    // On top of each other: sideways to the way each wants to go, opposite ways.
                    const int i = m_cellItems[r].slot, j = m_cellItems[nr].slot;
                    const Vec3 want = m_agents[static_cast<size_t>(i)].desired;
                    d = i > j ? Vec3(-want.z, 0.f, want.x) : Vec3(want.z, 0.f, -want.x);
                    pen = 0.01f;
                } else {
                    pen = (1.f / dist) * ((reach - dist) * 0.5f) * kCollisionResolve;
                }
                disp += d * pen;
                weights += 1.f;
            }
            if (weights > 1e-4f) disp *= 1.f / weights;
            m_rankDisp[r] = Vec2(disp.x, disp.z);
        }
        for (size_t r = 0; r < ranked; ++r) {
            m_rankNext[r].x += m_rankDisp[r].x;
            m_rankNext[r].y += m_rankDisp[r].y;
        }
    }
    // Onto the mesh: as far toward the new point as the surface allows, the corridor following. The
    // ranked agents are the ones on the mesh, the only ones a step changes; each one's report is
    // written here, while the agent is at hand.
    std::vector<int>& visited = m_scratchPolys;
    for (size_t rank = 0; rank < ranked; ++rank) {
        if (rank + kPrefetchAhead < ranked) prefetchAgent(m_cellItems[rank + kPrefetchAhead].slot);
        const size_t slot = static_cast<size_t>(m_cellItems[rank].slot);
        Agent& a = m_agents[slot];
        a.next.x = m_rankNext[rank].x;
        a.next.y += 0.f;
        a.next.z = m_rankNext[rank].y;
        const unsigned mask = maskBits(a.params.areaMask);
        Vec3 to = m_mesh.moveAlongSurface(a.head[0], a.pos, a.next, mask, visited);
        followMove(a, visited);
        to.y = m_mesh.height(a.head[0], to);
        a.pos = to;
        if (a.state != NavPathState::Valid) keepFirst(a.corridor);
        writeReport(slot);
    }
}

// The corridor now starts with the polygons walked into, back to the last one of its first
// kMergeWindow it shares with them, and goes on from there as before.
void PortableBackend::followMove(Agent& a, const std::vector<int>& visited) {
    // Which polygons were walked through, marked by this move's stamp.
    if (m_walkedMark.size() != static_cast<size_t>(m_mesh.polygonCount())) {
        m_walkedMark.assign(static_cast<size_t>(m_mesh.polygonCount()), 0u);
        m_walkedStamp = 0;
    }
    if (++m_walkedStamp == 0) {
        std::fill(m_walkedMark.begin(), m_walkedMark.end(), 0u);
        m_walkedStamp = 1;
    }
    for (int v : visited) m_walkedMark[static_cast<size_t>(v)] = m_walkedStamp;
    // The last corridor polygon walked through. In a corridor that holds no polygon twice, once as many
    // have been found as were walked through, no later one can be.
    auto at = [&](int i) { return i < kHead ? a.head[i] : a.corridor[static_cast<size_t>(i)]; };
    const int window = std::min(static_cast<int>(a.corridor.size()), kMergeWindow);
    int sharedPath = -1, found = 0;
    const int walked = static_cast<int>(visited.size());
    for (int i = 0; i < window; ++i)
        if (m_walkedMark[static_cast<size_t>(at(i))] == m_walkedStamp) {
            sharedPath = i;
            if (++found == walked && a.corridorDistinct) break;
        }
    if (sharedPath < 0) return;
    const int shared = at(sharedPath);
    int sharedVisited = walked - 1;
    while (visited[static_cast<size_t>(sharedVisited)] != shared) --sharedVisited;
    // No polygon of the window past sharedPath was walked through, so the new corridor repeats none
    // unless one lies beyond the window.
    if (static_cast<int>(a.corridor.size()) > kMergeWindow) a.corridorDistinct = false;
    // In place: the first sharedPath + 1 polygons give way to the walked ones, last walked first. Most
    // steps stay on the polygon they started on, and the corridor is left as it is.
    const int keep = walked - sharedVisited;
    const int drop = sharedPath + 1;
    if (keep == drop) {
        bool same = true;
        for (int k = 0; k < keep && same; ++k) same = at(k) == visited[static_cast<size_t>(walked - 1 - k)];
        if (same) return;
    }
    auto front = a.corridor.begin();
    if (keep < drop)
        a.corridor.erase(front, front + (drop - keep));
    else if (keep > drop)
        a.corridor.insert(front, static_cast<size_t>(keep - drop), 0);
    for (int k = 0; k < keep; ++k) a.corridor[static_cast<size_t>(k)] = visited[static_cast<size_t>(walked - 1 - k)];
    syncHead(a);
}

void PortableBackend::syncHead(Agent& a) {
    const size_t n = std::min(a.corridor.size(), static_cast<size_t>(kHead));
    std::copy(a.corridor.begin(), a.corridor.begin() + static_cast<std::ptrdiff_t>(n), a.head);
}

}  // namespace eng
