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
// The crowd slows down near the end of a path and only creeps the last centimetres: within this
// (units) an agent has arrived even with a stopping distance of 0.
constexpr float kArrivalEpsilon = 0.05f;
// The crowd keeps an agent a radius away from the mesh's edges, so an end point near a wall (or behind
// other agents) may never come closer: within a radius of it, an agent that has not come kProgress
// closer for kStallSeconds has arrived too.
constexpr float kProgress = 0.01f;     // units
constexpr float kStallSeconds = 1.f;   // seconds of scaled time
// The object was moved by hand when it stands this far (squared units) from where the agent put it.
constexpr float kHandMovedSqr = 1e-6f;
// Slower than this (units per second) the agent keeps its heading.
constexpr float kTurnMinSpeed = 1e-3f;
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

NavAgent::NavAgent(const NavAgent& o)
    : Component(o),
      speed(o.speed),
      acceleration(o.acceleration),
      angularSpeed(o.angularSpeed),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height),
      areaMask(o.areaMask) {}

NavAgentParams NavAgent::params() const { return {radius, height, speed, acceleration, areaMask}; }

NavigationSystem* NavAgent::system() const { return engine().system<NavigationSystem>(); }

void NavAgent::onEnable() {
    m_registered = true;
    engine().getOrAddSystem<NavigationSystem>().addAgent(*this);
}

void NavAgent::onDisable() {
    m_registered = false;
    if (NavigationSystem* nav = system()) nav->removeAgent(*this);
    m_slot = -1;
}

// ---- driven by the system ----

void NavAgent::joinCrowd(NavigationSystem& nav, Vec3 at) {
    NavBackend& b = nav.backend();
    Vec3 place = at;
    Vec3 snapped;
    if (b.nearest(at, nav.settings.searchExtents, areaMask, snapped)) place = snapped;
    m_applied = params();
    m_slot = b.addAgent(place, m_applied, engine().log());
    if (m_slot >= 0 && b.onMesh(m_slot)) object().setPosition(b.position(m_slot));
    m_lastWritten = object().position();
}

void NavAgent::leaveCrowd(NavigationSystem& nav) {
    if (m_slot >= 0) nav.backend().removeAgent(m_slot);
    m_slot = -1;
}

void NavAgent::requestPath(NavigationSystem& nav) {
    Vec3 resolved;
    if (m_slot >= 0 && nav.backend().requestTarget(m_slot, m_destination, nav.settings.searchExtents, resolved)) {
        m_destination = resolved;
        m_arrived = false;
        m_closest = std::numeric_limits<float>::infinity();
        m_stalled = 0.f;
    }
}

void NavAgent::beforeUpdate(NavigationSystem& nav) {
    if (m_slot < 0) return;
    NavBackend& b = nav.backend();
    if (NavAgentParams p = params(); !(p == m_applied)) {
        b.setAgentParams(m_slot, p, engine().log());
        m_applied = p;
    }
    Vec3 at = object().position();
    if (sqrMagnitude(at - m_lastWritten) > kHandMovedSqr) warp(at);
}

void NavAgent::checkArrival(NavigationSystem& nav, float h) {
    if (m_slot < 0 || !m_hasDestination || m_arrived) return;
    NavBackend& b = nav.backend();
    if (b.pathState(m_slot) != NavPathState::Valid) return;
    const float within = std::max(stoppingDistance, kArrivalEpsilon);
    const float near = within + radius;
    // The straight line is never longer than the path: most agents are ruled out without a path walk.
    if (b.distanceToPathEnd(m_slot) > near) return;
    const float left = b.remainingDistance(m_slot);
    if (left > near) return;
    if (left < m_closest - kProgress) {
        m_closest = left;
        m_stalled = 0.f;
    } else {
        m_stalled += h;
    }
    if (left > within && m_stalled < kStallSeconds) return;
    m_arrived = true;
    b.clearTarget(m_slot);
}

void NavAgent::applyToObject(NavigationSystem& nav, float dt) {
    if (m_slot < 0) return;
    NavBackend& b = nav.backend();
    if (!b.onMesh(m_slot)) return;
    SceneObject& o = object();
    o.setPosition(b.position(m_slot));
    m_lastWritten = o.position();
    Vec3 v = b.velocity(m_slot);
    v.y = 0.f;
    if (magnitude(v) > kTurnMinSpeed) o.setRotation(rotateTowards(o.rotation(), lookRotation(v), angularSpeed * dt));
}

// ---- the public calls ----

bool NavAgent::setDestination(Vec3 target) {
    NavigationSystem* nav = system();
    if (!nav || !m_registered) return false;
    nav->ensureMesh();
    if (m_slot < 0 || !nav->backend().onMesh(m_slot)) return false;
    Vec3 resolved;
    if (!nav->backend().requestTarget(m_slot, target, nav->settings.searchExtents, resolved)) return false;
    m_destination = resolved;
    m_hasDestination = true;
    m_arrived = false;
    m_closest = std::numeric_limits<float>::infinity();
    m_stalled = 0.f;
    return true;
}

Vec3 NavAgent::destination() const { return m_hasDestination ? m_destination : object().position(); }

bool NavAgent::hasPath() const {
    if (m_slot < 0 || !m_hasDestination || m_arrived) return false;
    NavigationSystem* nav = system();
    NavPathState s = nav ? nav->backend().pathState(m_slot) : NavPathState::None;
    return s == NavPathState::Valid || s == NavPathState::Pending;
}

bool NavAgent::pathPending() const {
    NavigationSystem* nav = system();
    return nav && m_slot >= 0 && m_hasDestination && !m_arrived && nav->backend().pathState(m_slot) == NavPathState::Pending;
}

float NavAgent::remainingDistance() const {
    if (!hasPath()) return 0.f;
    NavBackend& b = system()->backend();
    if (b.pathState(m_slot) == NavPathState::Pending) return std::numeric_limits<float>::infinity();
    return b.remainingDistance(m_slot);
}

void NavAgent::stop() {
    m_hasDestination = false;
    m_arrived = false;
    if (NavigationSystem* nav = system(); nav && m_slot >= 0) nav->backend().clearTarget(m_slot);
}

void NavAgent::warp(Vec3 position) {
    NavigationSystem* nav = system();
    object().setPosition(position);
    if (!nav || !m_registered) {
        m_lastWritten = object().position();
        return;
    }
    nav->ensureMesh();
    leaveCrowd(*nav);
    if (!nav->backend().hasCrowd()) {
        m_lastWritten = object().position();
        return;
    }
    joinCrowd(*nav, position);
    if (m_hasDestination) requestPath(*nav);
}

Vec3 NavAgent::velocity() const {
    NavigationSystem* nav = system();
    if (!nav || m_slot < 0 || !nav->backend().onMesh(m_slot)) return Vec3(0.f);
    return nav->backend().velocity(m_slot);
}

bool NavAgent::isOnNavMesh() const {
    NavigationSystem* nav = system();
    return nav && m_slot >= 0 && nav->backend().onMesh(m_slot);
}

}  // namespace eng
