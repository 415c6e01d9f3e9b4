// A navigation agent: its crowd slot, arrival by stopping distance and turning toward its travel.
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/math/Math.h"
#include "engine/nav/NavBackend.h"
#include "engine/nav/NavigationSystem.h"

namespace eng {

namespace {
// The crowd keeps an agent a radius away from the mesh's edges, so an end point near a wall (or behind
// other agents) may never come closer: within a radius of it, an agent that has not come kProgress
// closer for kStallSeconds has arrived too.
constexpr float kProgress = 0.01f;     // units
constexpr float kStallSeconds = 1.f;   // seconds of scaled time
}  // namespace

ENG_COMPONENT(NavAgent, Component)

void NavAgent::reflect(Reflector<NavAgent>& r) {
    r.field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("areaMask", &NavAgent::areaMask);
}

NavAgentParams NavAgent::params() const { return {radius, height, speed, acceleration, areaMask}; }

NavigationSystem* NavAgent::system() const { return engine().system<NavigationSystem>(); }

void NavAgent::onEnable() {
    m_state->registered = true;
    engine().getOrAddSystem<NavigationSystem>().addAgent(*this);
}

void NavAgent::onDisable() {
    m_state->registered = false;
    if (NavigationSystem* nav = system()) nav->removeAgent(*this);
    m_state->slot = -1;
}

// ---- driven by the system ----

void NavAgent::setSlot(NavigationSystem& nav, int slot) {
    m_state->slot = slot;
    if (NavigationSystem::Walker* w = nav.walkerOf(*this)) w->slot = slot;
}

void NavAgent::joinCrowd(NavigationSystem& nav, Vec3 at) {
    NavBackend& b = nav.backend();
    Vec3 place = at;
    Vec3 snapped;
    if (b.nearest(at, nav.settings.searchExtents, areaMask, snapped)) place = snapped;
    m_state->applied = params();
    setSlot(nav, b.addAgent(place, m_state->applied, engine().log()));
    if (m_state->slot >= 0 && b.onMesh(m_state->slot)) object().setPosition(b.position(m_state->slot));
    if (NavigationSystem::Walker* w = nav.walkerOf(*this)) w->lastWritten = object().position();
}

void NavAgent::leaveCrowd(NavigationSystem& nav) {
    if (m_state->slot >= 0) nav.backend().removeAgent(m_state->slot);
    setSlot(nav, -1);
}

void NavAgent::requestPath(NavigationSystem& nav) {
    Vec3 resolved;
    if (m_state->slot >= 0 && nav.backend().requestTarget(m_state->slot, m_state->destination, nav.settings.searchExtents, resolved)) {
        m_state->destination = resolved;
        m_state->arrived = false;
        m_state->closest = std::numeric_limits<float>::infinity();
        m_state->stalled = 0.f;
    }
}

void NavAgent::syncParams(NavBackend& b) {
    if (NavAgentParams p = params(); !(p == m_state->applied)) {
        b.setAgentParams(m_state->slot, p, engine().log());
        m_state->applied = p;
    }
}

bool NavAgent::checkArrivalNearEnd(NavBackend& b, float within, float near, float h) {
    const float left = b.remainingDistance(m_state->slot);
    if (left > near) return false;
    if (left < m_state->closest - kProgress) {
        m_state->closest = left;
        m_state->stalled = 0.f;
    } else {
        m_state->stalled += h;
    }
    if (left > within && m_state->stalled < kStallSeconds) return false;
    m_state->arrived = true;
    b.clearTarget(m_state->slot);
    return true;
}

// ---- the public calls ----

bool NavAgent::setDestination(Vec3 target) {
    NavigationSystem* nav = system();
    if (!nav || !m_state->registered) return false;
    nav->ensureMesh();
    if (m_state->slot < 0 || !nav->backend().onMesh(m_state->slot)) return false;
    // The path is planned with the fields as they are now (an area mask set just before counts).
    syncParams(nav->backend());
    Vec3 resolved;
    if (!nav->backend().requestTarget(m_state->slot, target, nav->settings.searchExtents, resolved)) return false;
    m_state->destination = resolved;
    m_state->hasDestination = true;
    m_state->arrived = false;
    m_state->closest = std::numeric_limits<float>::infinity();
    m_state->stalled = 0.f;
    return true;
}

Vec3 NavAgent::destination() const { return m_state->hasDestination ? m_state->destination : object().position(); }

bool NavAgent::hasPath() const {
    if (m_state->slot < 0 || !m_state->hasDestination || m_state->arrived) return false;
    NavigationSystem* nav = system();
    NavPathState s = nav ? nav->backend().pathState(m_state->slot) : NavPathState::None;
    return s == NavPathState::Valid || s == NavPathState::Pending;
}

bool NavAgent::pathPending() const {
    NavigationSystem* nav = system();
    return nav && m_state->slot >= 0 && m_state->hasDestination && !m_state->arrived && nav->backend().pathState(m_state->slot) == NavPathState::Pending;
}

float NavAgent::remainingDistance() const {
    if (!hasPath()) return 0.f;
    NavBackend& b = system()->backend();
    if (b.pathState(m_state->slot) == NavPathState::Pending) return std::numeric_limits<float>::infinity();
    return b.remainingDistance(m_state->slot);
}

void NavAgent::stop() {
    m_state->hasDestination = false;
    m_state->arrived = false;
    if (NavigationSystem* nav = system(); nav && m_state->slot >= 0) nav->backend().clearTarget(m_state->slot);
}

void NavAgent::warp(Vec3 position) {
    NavigationSystem* nav = system();
    object().setPosition(position);
    // Off the system's list there is no record to keep: joining gives one from where the object stands.
    if (!nav || !m_state->registered) return;
    nav->ensureMesh();
    leaveCrowd(*nav);
    if (!nav->backend().hasCrowd()) {
        if (NavigationSystem::Walker* w = nav->walkerOf(*this)) w->lastWritten = object().position();
        return;
    }
    joinCrowd(*nav, position);
    if (m_state->hasDestination) requestPath(*nav);
}

Vec3 NavAgent::velocity() const {
    NavigationSystem* nav = system();
    if (!nav || m_state->slot < 0 || !nav->backend().onMesh(m_state->slot)) return Vec3(0.f);
    return nav->backend().velocity(m_state->slot);
}

bool NavAgent::isOnNavMesh() const {
    NavigationSystem* nav = system();
    return nav && m_state->slot >= 0 && nav->backend().onMesh(m_state->slot);
}

}  // namespace eng
