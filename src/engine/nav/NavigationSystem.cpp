// The navigation service: builds the mesh when a scene starts, steers the agents after onFrame.
#include "engine/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavInputGeometry.h"

namespace eng {

namespace {
// Longest crowd update, seconds: a long frame (tests step any length) is cut into equal parts so
// agents follow their corridors instead of cutting corners.
constexpr float kMaxCrowdStep = 0.1f;
constexpr int kMinCrowdCapacity = 64;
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
    for (auto& r : m_agents) r->m_state->slot = -1;

    NavInputGeometry geo = collectNavGeometry(activeScene(), engine().log());
    if (!geo.hasWalkable() || !m_backend->build(geo, settings, engine().log())) {
        m_backend->clear();
        return false;
    }
    rejoinAll(&velocities);
    return true;
}

std::vector<Vec3> NavigationSystem::agentVelocities() {
    std::erase_if(m_agents, [](const Ref<NavAgent>& r) { return !r; });
    std::vector<Vec3> out;
    for (auto& r : m_agents) out.push_back(r->m_state->slot >= 0 ? m_backend->velocity(r->m_state->slot) : Vec3(0.f));
    return out;
}

void NavigationSystem::rejoinAll(const std::vector<Vec3>* velocities) {
    int capacity = kMinCrowdCapacity;
    while (capacity < static_cast<int>(m_agents.size())) capacity *= 2;
    float maxRadius = settings.agentRadius;
    for (auto& r : m_agents) maxRadius = std::max(maxRadius, r->radius);
    for (auto& r : m_agents) r->m_state->slot = -1;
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
    std::erase_if(m_agents, [&](const Ref<NavAgent>& r) { return !r || r.get() == &a; });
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
    // No game code runs inside this call, so the list stays as it is while it is walked, and the agents
    // present at its start stay so until it returns: after the first walk over the handles (which drops
    // the gone ones) the walks go by pointer, not through each handle's anchor again. The last part's
    // arrival check and the move of the object are one walk (each touches only its own agent), so a
    // large crowd reads each agent and its object once there.
    m_walk.clear();
    std::erase_if(m_agents, [&](const Ref<NavAgent>& r) {
        NavAgent* a = r.get();
        if (a) m_walk.push_back(a);
        return a == nullptr;
    });
    for (NavAgent* a : m_walk) a->beforeUpdate(*this);
    const int parts = std::max(1, static_cast<int>(std::ceil(dt / kMaxCrowdStep)));
    const float h = dt / static_cast<float>(parts);
    for (int i = 0; i < parts; ++i) {
        m_backend->update(h);
        const bool last = i == parts - 1;
        for (NavAgent* a : m_walk) {
            a->checkArrival(*this, h);
            if (last) a->applyToObject(*this, dt);
        }
    }
}

void NavigationSystem::sceneUnloading(Scene&) {
    // The old scene's agents leave as they are destroyed; survivors join the next scene's mesh.
    for (auto& r : m_agents)
        if (r) r->m_state->slot = -1;
    m_backend->clear();
}

void NavigationSystem::sceneStarted(Scene&) { rebuild(); }

bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) {
    return engine().getOrAddSystem<NavigationSystem>().samplePosition(point, maxDistance, areaMask, hit);
}

}  // namespace eng
