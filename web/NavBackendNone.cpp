// The web build's stand-in for the navigation backend until one without Detour exists: no mesh is
// ever built, so walkable surfaces stay empty and agents stand where they are placed. Every query
// answers "nothing found", which the navigation system and its agents already handle.
// The Detour backend's fields stay unused here.
#pragma clang diagnostic ignored "-Wunused-private-field"
#include "engine/nav/NavBackend.h"

#include "engine/core/Log.h"

namespace eng {

NavBackend::NavBackend() = default;
NavBackend::~NavBackend() = default;

bool NavBackend::build(const NavInputGeometry&, const NavBuildSettings&, Log& log) {
    static bool said = false;
    if (!said) log.error("navigation: this build has no navigation mesh; agents stay where they are");
    said = true;
    return false;
}
void NavBackend::clear() {}
int NavBackend::polygonCount() const { return 0; }
bool NavBackend::nearest(Vec3, Vec3, int, Vec3&) const { return false; }
bool NavBackend::samplePosition(Vec3, float, int, NavHit&) const { return false; }
bool NavBackend::makeCrowd(int, float) { return false; }
int NavBackend::filterFor(int, Log&) { return -1; }
int NavBackend::addAgent(Vec3, const NavAgentParams&, Log&) { return -1; }
void NavBackend::removeAgent(int) {}
void NavBackend::setAgentParams(int, const NavAgentParams&, Log&) {}
bool NavBackend::requestTarget(int, Vec3, Vec3, Vec3&) { return false; }
void NavBackend::clearTarget(int) {}
void NavBackend::setVelocity(int, Vec3) {}
Vec3 NavBackend::position(int) const { return {}; }
Vec3 NavBackend::velocity(int) const { return {}; }
bool NavBackend::onMesh(int) const { return false; }
NavPathState NavBackend::pathState(int) const { return NavPathState::None; }
float NavBackend::distanceToPathEnd(int) const { return 0.f; }
float NavBackend::remainingDistance(int) const { return 0.f; }
void NavBackend::update(float) {}

}  // namespace eng
