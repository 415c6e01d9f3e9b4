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
// Polygons of the corridor looked through for the steering corners: enough to see well past the
// next turn, and the same work for a path across a large level as for a short one.
constexpr int kSteerPolys = 6;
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

// Without a path the corridor is only the polygon the agent stands on.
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
    m_used = 0;
    m_hasCrowd = false;
    if (m_mesh.empty() || capacity <= 0) return false;
    m_agents.resize(static_cast<size_t>(capacity));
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
        }
        a.next = a.pos;
        ++m_used;
        return static_cast<int>(i);
    }
    return -1;
}

void PortableBackend::removeAgent(int slot) {
    if (Agent* a = agentAt(slot)) {
        *a = Agent{};
        --m_used;
    }
}

void PortableBackend::setAgentParams(int slot, const NavAgentParams& params, Log&) {
    Agent* a = agentAt(slot);
    if (!a) return;
    const bool newMask = maskBits(a->params.areaMask) != maskBits(params.areaMask);
    a->params = params;
    // Other areas allowed or refused: the path is planned again toward the same goal.
    if (newMask && a->state == NavPathState::Valid && !a->corridor.empty()) plan(*a, a->goalPoly, a->goal);
}

void PortableBackend::plan(Agent& a, int targetPoly, Vec3 target) {
    a.goalPoly = targetPoly;
    a.goal = target;
    const unsigned mask = maskBits(a.params.areaMask);
    bool partial = false;
    m_mesh.findPath(a.corridor.front(), a.pos, targetPoly, target, mask, m_scratchPolys, partial);
    if (m_scratchPolys.empty()) {
        a.state = NavPathState::Failed;
        keepFirst(a.corridor);
        return;
    }
    a.corridor = m_scratchPolys;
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
        return true;
    }
    plan(*a, poly, on);
    return true;
}

void PortableBackend::clearTarget(int slot) {
    Agent* a = agentAt(slot);
    if (!a) return;
    a->state = NavPathState::None;
    keepFirst(a->corridor);
    a->vel = a->desired = Vec3(0.f);
}

void PortableBackend::setVelocity(int slot, Vec3 v) {
    if (Agent* a = agentAt(slot)) a->vel = v;
}

Vec3 PortableBackend::position(int slot) const {
    const Agent* a = agentAt(slot);
    return a ? a->pos : Vec3(0.f);
}

Vec3 PortableBackend::velocity(int slot) const {
    const Agent* a = agentAt(slot);
    return a ? a->vel : Vec3(0.f);
}

bool PortableBackend::onMesh(int slot) const {
    const Agent* a = agentAt(slot);
    return a && !a->corridor.empty();
}

NavPathState PortableBackend::pathState(int slot) const {
    const Agent* a = agentAt(slot);
    return a ? a->state : NavPathState::None;
}

float PortableBackend::distanceToPathEnd(int slot) const {
    const Agent* a = agentAt(slot);
    return a ? dist3D(a->pos, a->target) : 0.f;
}

float PortableBackend::remainingDistance(int slot) const {
    const Agent* a = agentAt(slot);
    if (!a || a->corridor.empty()) return 0.f;
    std::vector<Vec3> corners;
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

void PortableBackend::findNeighbours() {
    const int cells = m_gridW * m_gridH;
    m_cellStart.assign(static_cast<size_t>(cells) + 1, 0);
    m_agentCell.assign(m_agents.size(), -1);
    auto cellOf = [&](Vec3 p, int& cx, int& cz) {
        cx = std::clamp(static_cast<int>(std::floor((p.x - m_gridMin.x) / m_cellSize)), 0, m_gridW - 1);
        cz = std::clamp(static_cast<int>(std::floor((p.z - m_gridMin.z) / m_cellSize)), 0, m_gridH - 1);
    };
    for (size_t i = 0; i < m_agents.size(); ++i) {
        const Agent& a = m_agents[i];
        if (!a.active || a.corridor.empty()) continue;
        int cx, cz;
        cellOf(a.pos, cx, cz);
        m_agentCell[i] = cz * m_gridW + cx;
        ++m_cellStart[static_cast<size_t>(m_agentCell[i]) + 1];
    }
    for (int c = 0; c < cells; ++c) m_cellStart[static_cast<size_t>(c) + 1] += m_cellStart[static_cast<size_t>(c)];
    m_cellAgents.assign(static_cast<size_t>(m_cellStart.back()), -1);
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    // Agents go in slot order, so each cell lists them in slot order: the search is repeatable.
    for (size_t i = 0; i < m_agents.size(); ++i)
        if (m_agentCell[i] >= 0) m_cellAgents[static_cast<size_t>(fill[static_cast<size_t>(m_agentCell[i])]++)] = static_cast<int>(i);

    for (size_t i = 0; i < m_agents.size(); ++i) {
        Agent& a = m_agents[i];
        a.neighbourCount = 0;
        if (m_agentCell[i] < 0) continue;
        const float range = a.params.radius * kNeighbourRadii;
        float nearestSqr[kMaxNeighbours];
        int x0, z0, x1, z1;
        cellOf(a.pos - Vec3(range), x0, z0);
        cellOf(a.pos + Vec3(range), x1, z1);
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                const int c = cz * m_gridW + cx;
                for (int k = m_cellStart[static_cast<size_t>(c)]; k < m_cellStart[static_cast<size_t>(c) + 1]; ++k) {
                    const int j = m_cellAgents[static_cast<size_t>(k)];
                    if (j == static_cast<int>(i)) continue;
                    const Agent& n = m_agents[static_cast<size_t>(j)];
                    const Vec3 d = a.pos - n.pos;
                    if (std::fabs(d.y) >= (a.params.height + n.params.height) * 0.5f) continue;
                    const float dsq = d.x * d.x + d.z * d.z;
                    if (dsq > range * range) continue;
                    // Keep the nearest few, nearest first (ties by slot: cells are walked in a fixed order).
                    int at = a.neighbourCount;
                    while (at > 0 && (nearestSqr[at - 1] > dsq || (nearestSqr[at - 1] == dsq && a.neighbours[at - 1] > j))) --at;
                    if (at >= kMaxNeighbours) continue;
                    const int last = std::min(a.neighbourCount, kMaxNeighbours - 1);
                    for (int m = last; m > at; --m) {
                        nearestSqr[m] = nearestSqr[m - 1];
                        a.neighbours[m] = a.neighbours[m - 1];
                    }
                    nearestSqr[at] = dsq;
                    a.neighbours[at] = j;
                    a.neighbourCount = std::min(a.neighbourCount + 1, kMaxNeighbours);
                }
            }
    }
}

void PortableBackend::steer(Agent& a, float) {
    a.desired = Vec3(0.f);
    if (a.state != NavPathState::Valid) return;
    bool reachedEnd = false;
    m_mesh.corners(a.pos, a.target, a.corridor, kSteerCorners, kSteerPolys, m_scratchCorners, reachedEnd);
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
    for (int k = 0; k < a.neighbourCount; ++k) {
        const Agent& n = m_agents[static_cast<size_t>(a.neighbours[k])];
        Vec3 d = a.pos - n.pos;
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

void PortableBackend::update(float dt) {
    if (!m_hasCrowd || !(dt > 0.f)) return;
    findNeighbours();
    for (Agent& a : m_agents)
        if (a.active && !a.corridor.empty()) steer(a, dt);

    // Toward the desired velocity at no more than the acceleration.
    for (Agent& a : m_agents) {
        if (!a.active || a.corridor.empty()) continue;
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
    }

    // Overlapping agents push each other apart, half the overlap each, over a few passes.
    for (int pass = 0; pass < kCollisionPasses; ++pass) {
        for (size_t i = 0; i < m_agents.size(); ++i) {
            Agent& a = m_agents[i];
            a.disp = Vec3(0.f);
            if (!a.active || a.corridor.empty()) continue;
            float weights = 0.f;
            for (int k = 0; k < a.neighbourCount; ++k) {
                const int j = a.neighbours[k];
                const Agent& n = m_agents[static_cast<size_t>(j)];
                Vec3 d = a.next - n.next;
                d.y = 0.f;
                const float reach = a.params.radius + n.params.radius;
                const float dsq = d.x * d.x + d.z * d.z;
                if (dsq > reach * reach) continue;
                const float dist = std::sqrt(dsq);
                float pen;
                if (dist < 1e-4f) {
                    // On top of each other: sideways to the way each wants to go, opposite ways.
                    d = static_cast<int>(i) > j ? Vec3(-a.desired.z, 0.f, a.desired.x) : Vec3(a.desired.z, 0.f, -a.desired.x);
                    pen = 0.01f;
                } else {
                    pen = (1.f / dist) * ((reach - dist) * 0.5f) * kCollisionResolve;
                }
                a.disp += d * pen;
                weights += 1.f;
            }
            if (weights > 1e-4f) a.disp *= 1.f / weights;
        }
        for (Agent& a : m_agents)
            if (a.active && !a.corridor.empty()) a.next += a.disp;
    }

    // Onto the mesh: as far toward the new point as the surface allows, the corridor following.
    std::vector<int>& visited = m_scratchPolys;
    for (Agent& a : m_agents) {
        if (!a.active || a.corridor.empty()) continue;
        const unsigned mask = maskBits(a.params.areaMask);
        Vec3 to = m_mesh.moveAlongSurface(a.corridor.front(), a.pos, a.next, mask, visited);
        // The corridor now starts with the polygons walked into, back to the last one it shares
        // with them, and goes on from there as before.
        int sharedPath = -1, sharedVisited = -1;
        for (int i = std::min(static_cast<int>(a.corridor.size()), kMergeWindow) - 1; i >= 0 && sharedPath < 0; --i)
            for (int j = static_cast<int>(visited.size()) - 1; j >= 0; --j)
                if (a.corridor[static_cast<size_t>(i)] == visited[static_cast<size_t>(j)]) {
                    sharedPath = i;
                    sharedVisited = j;
                    break;
                }
        if (sharedPath >= 0) {
            std::vector<int> merged;
            merged.reserve(visited.size() + a.corridor.size());
            for (int j = static_cast<int>(visited.size()) - 1; j >= sharedVisited; --j) merged.push_back(visited[static_cast<size_t>(j)]);
            merged.insert(merged.end(), a.corridor.begin() + sharedPath + 1, a.corridor.end());
            a.corridor.swap(merged);
        }
        to.y = m_mesh.height(a.corridor.front(), to);
        a.pos = to;
        if (a.state != NavPathState::Valid) keepFirst(a.corridor);
    }
}

}  // namespace eng
