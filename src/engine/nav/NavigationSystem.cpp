// The navigation service: builds the mesh when a scene starts, steers the agents after onFrame.
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavInputGeometry.h"

namespace eng {

namespace {
// Longest crowd update, seconds: a long frame (tests step any length) is cut into equal parts so
// agents follow their corridors instead of cutting corners.
constexpr float kMaxCrowdStep = 0.1f;
constexpr int kMinCrowdCapacity = 64;
// The crowd slows down near the end of a path and only creeps the last centimetres: within this
// (units) an agent has arrived even with a stopping distance of 0.
constexpr float kArrivalEpsilon = 0.05f;
// The object was moved by hand when it stands this far (squared units) from where the agent put it.
constexpr float kHandMovedSqr = 1e-6f;
// Slower than this (units per second) the agent keeps its heading.
constexpr float kTurnMinSpeed = 1e-3f;
}  // namespace

NavigationSystem::NavigationSystem() : m_backend(makeNavBackend(navBackendKind())) {}

NavigationSystem::~NavigationSystem() = default;

bool NavigationSystem::hasMesh() const { return m_backend->hasMesh(); }

int NavigationSystem::polygonCount() const { return m_backend->polygonCount(); }

int NavigationSystem::agentCount() const { return m_backend->crowdUsed(); }

void NavigationSystem::ensureMesh() {
    if (m_dirty) rebuild();
}

bool NavigationSystem::rebuild() {
    m_dirty = false;
    // Velocities survive the new mesh, so walking agents do not stutter.
    std::vector<Vec3> velocities = agentVelocities();
    for (size_t i = 0; i < m_agents.size(); ++i) m_agents[i]->m_state->slot = m_walkers[i].slot = -1;

    NavInputGeometry geo = collectNavGeometry(activeScene(), engine().log());
    if (!geo.hasWalkable() || !m_backend->build(geo, settings, engine().log())) {
        m_backend->clear();
        return false;
    }
    rejoinAll(&velocities);
    return true;
}

template <class Pred>
void NavigationSystem::dropAgents(Pred drop) {
    size_t kept = 0;
    for (size_t i = 0; i < m_agents.size(); ++i) {
        if (drop(m_agents[i])) continue;
        if (kept != i) {
            m_agents[kept] = std::move(m_agents[i]);
            m_walkers[kept] = m_walkers[i];
        }
        m_walkers[kept].agent->m_state->walker = static_cast<int>(kept);
        ++kept;
    }
    m_agents.resize(kept);
    m_walkers.resize(kept);
}

NavigationSystem::Walker* NavigationSystem::walkerOf(const NavAgent& a) {
    const int i = a.m_state->walker;
    if (i < 0 || static_cast<size_t>(i) >= m_walkers.size() || m_walkers[static_cast<size_t>(i)].agent != &a) return nullptr;
    return &m_walkers[static_cast<size_t>(i)];
}

std::vector<Vec3> NavigationSystem::agentVelocities() {
    dropAgents([](const Ref<NavAgent>& r) { return !r; });
    std::vector<Vec3> out;
    for (auto& r : m_agents) out.push_back(r->m_state->slot >= 0 ? m_backend->velocity(r->m_state->slot) : Vec3(0.f));
    return out;
}

void NavigationSystem::rejoinAll(const std::vector<Vec3>* velocities) {
    int capacity = kMinCrowdCapacity;
    while (capacity < static_cast<int>(m_agents.size())) capacity *= 2;
    float maxRadius = settings.agentRadius;
    for (auto& r : m_agents) maxRadius = std::max(maxRadius, r->radius);
    for (size_t i = 0; i < m_agents.size(); ++i) m_agents[i]->m_state->slot = m_walkers[i].slot = -1;
    if (!m_backend->makeCrowd(capacity, maxRadius)) return;
    for (size_t i = 0; i < m_agents.size(); ++i) {
        NavAgent& a = *m_agents[i];
        a.joinCrowd(*this, a.object().position());
        if (a.m_state->slot < 0) continue;
        if (velocities && i < velocities->size()) m_backend->setVelocity(a.m_state->slot, (*velocities)[i]);
        if (a.m_state->hasDestination && !a.m_state->arrived) a.requestPath(*this);
    }
}

void NavigationSystem::addAgent(NavAgent& a) {
    m_agents.push_back(Ref<NavAgent>(&a));
    m_walkers.push_back(Walker{.agent = &a, .object = &a.object()});
    a.m_state->walker = static_cast<int>(m_walkers.size()) - 1;
    if (!m_backend->hasMesh() || m_dirty) return;  // joins with everyone at the next build
    if (m_backend->crowdUsed() >= m_backend->crowdCapacity() || a.radius > m_backend->crowdMaxRadius()) {
        // A bigger crowd: everyone leaves and joins again where they stand.
        std::vector<Vec3> velocities = agentVelocities();
        rejoinAll(&velocities);
        return;
    }
    a.joinCrowd(*this, a.object().position());
}

void NavigationSystem::removeAgent(NavAgent& a) {
    a.leaveCrowd(*this);
    dropAgents([&](const Ref<NavAgent>& r) { return !r || r.get() == &a; });
    a.m_state->walker = -1;
}

bool NavigationSystem::samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) {
    ensureMesh();
    return m_backend->samplePosition(point, maxDistance, areaMask, hit);
}

void NavigationSystem::afterFrame() {
    const float dt = engine().time().deltaTime;
    if (timeScale() == 0.f || !(dt > 0.f)) return;
    ensureMesh();
    if (!m_backend->hasCrowd()) return;
    // No game code runs inside this call, so the list stays as it is while it is walked. An agent
    // leaves the list in its onDisable, which the engine calls before it lets any agent go, so the
    // walks need not ask each handle whether its agent is still there. The agents are read in the
    // first walk only; after each crowd update the walks read the backend's small reports, and the
    // last crowd update's arrival check and the move of the object are one walk.
    for (Walker& w : m_walkers) beforeUpdate(w);
    const int parts = std::max(1, static_cast<int>(std::ceil(dt / kMaxCrowdStep)));
    const float h = dt / static_cast<float>(parts);
    for (int i = 0; i < parts; ++i) {
        m_backend->update(h);
        const bool last = i == parts - 1;
        for (Walker& w : m_walkers) {
            checkArrival(w, h);
            if (last) applyToObject(w, dt);
        }
    }
}

void NavigationSystem::beforeUpdate(Walker& w) {
    w.watching = false;
    if (w.slot < 0) return;
    NavAgent& a = *w.agent;
    a.syncParams(*m_backend);
    const Vec3 at = w.object->position();
    if (sqrMagnitude(at - w.lastWritten) > kHandMovedSqr) a.warp(at);  // may leave the crowd
    if (w.slot < 0) return;
    w.within = std::max(a.stoppingDistance, kArrivalEpsilon);
    w.near = w.within + a.radius;
    w.turnSpeed = a.angularSpeed;
    w.watching = a.m_state->hasDestination && !a.m_state->arrived;
}

void NavigationSystem::checkArrival(Walker& w, float h) {
    if (!w.watching) return;
    const NavAgentReport& r = m_backend->report(w.slot);
    if (r.pathState != NavPathState::Valid) return;
    // The straight line is never longer than the path: most agents are ruled out without a path walk.
    if (r.distanceToPathEnd > w.near) return;
    if (w.agent->checkArrivalNearEnd(*m_backend, w.within, w.near, h)) w.watching = false;
}

void NavigationSystem::applyToObject(Walker& w, float dt) {
    if (w.slot < 0) return;
    const NavAgentReport& r = m_backend->report(w.slot);
    if (!r.onMesh) return;
    SceneObject& o = *w.object;
    o.setPosition(r.position);
    w.lastWritten = o.position();
    Vec3 v = r.velocity;
    v.y = 0.f;
    if (magnitude(v) > kTurnMinSpeed) o.setRotation(rotateTowards(o.rotation(), lookRotation(v), w.turnSpeed * dt));
}

void NavigationSystem::sceneUnloading(Scene&) {
    // The old scene's agents leave as they are destroyed; survivors join the next scene's mesh.
    for (size_t i = 0; i < m_agents.size(); ++i) {
        m_walkers[i].slot = -1;
        if (m_agents[i]) m_agents[i]->m_state->slot = -1;
    }
    m_backend->clear();
}

void NavigationSystem::sceneStarted(Scene&) { rebuild(); }

bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) {
    return engine().getOrAddSystem<NavigationSystem>().samplePosition(point, maxDistance, areaMask, hit);
}

}  // namespace eng
