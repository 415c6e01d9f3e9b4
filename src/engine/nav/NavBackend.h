// The navigation service behind calls in the game's vocabulary: the mesh, nearest-point queries and the
// crowd that steers the agents. Two backends keep this contract: Detour's (mesh queries and DetourCrowd)
// and a portable one of our own that needs only Recast's polygon mesh, for builds without Detour (the
// web). Private to engine/nav (NavigationSystem and NavAgent use it).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavHit.h"
#include "engine/nav/NavInputGeometry.h"

namespace eng {

class Log;

enum class NavPathState : uint8_t { None, Pending, Valid, Failed };

// What the navigation service reads of a crowd agent after each update, one small record per slot:
// the frame's walks over a large crowd read these in a row instead of each backend's large agents.
struct NavAgentReport {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float distanceToPathEnd = 0.f;  // straight line, as distanceToPathEnd()
    NavPathState pathState = NavPathState::None;
    bool onMesh = false;
};

enum class NavBackendKind { Detour, Portable };

class NavBackend {
public:
    virtual ~NavBackend() = default;

    // Replaces the mesh (the crowd goes with the old one). False, and no mesh, when the build fails.
    virtual bool build(const NavInputGeometry& geometry, const NavBuildSettings& settings, Log& log) = 0;
    virtual void clear() = 0;
    virtual bool hasMesh() const = 0;
    virtual int polygonCount() const = 0;

    // Nearest mesh point within the box of halfExtents, a point above a polygon counting as on it when
    // within the climb; false when none.
    virtual bool nearest(Vec3 point, Vec3 halfExtents, int areaMask, Vec3& onMesh) const = 0;
    // Nearest mesh point by true distance, within maxDistance.
    virtual bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) const = 0;

    // --- the crowd (slots are small whole numbers, stable while the agent is in it) ---
    // A fresh, empty crowd; false without a mesh.
    virtual bool makeCrowd(int capacity, float maxAgentRadius) = 0;
    virtual bool hasCrowd() const = 0;
    virtual int crowdCapacity() const = 0;
    virtual int crowdUsed() const = 0;
    virtual float crowdMaxRadius() const = 0;
    // -1 when the crowd is full (or, for Detour, the areaMask needs a filter and all are taken).
    virtual int addAgent(Vec3 position, const NavAgentParams& params, Log& log) = 0;
    virtual void removeAgent(int slot) = 0;
    virtual void setAgentParams(int slot, const NavAgentParams& params, Log& log) = 0;
    // Plans toward the mesh point nearest target; resolved is that point. False when there is none.
    virtual bool requestTarget(int slot, Vec3 target, Vec3 halfExtents, Vec3& resolved) = 0;
    // Drops the target and halts the agent at once (velocities zeroed).
    virtual void clearTarget(int slot) = 0;
    virtual void setVelocity(int slot, Vec3 v) = 0;
    virtual Vec3 position(int slot) const = 0;
    virtual Vec3 velocity(int slot) const = 0;
    virtual bool onMesh(int slot) const = 0;
    virtual NavPathState pathState(int slot) const = 0;
    // Straight-line distance to the end of the path (never more than the distance along it).
    virtual float distanceToPathEnd(int slot) const = 0;
    // Along the path's straight corners to its end.
    virtual float remainingDistance(int slot) const = 0;
    virtual void update(float dt) = 0;
    // The slot's state now, as the calls above give it (each call that changes an agent, and each
    // update, writes its report again). A slot outside the crowd reads as an empty report.
    const NavAgentReport& report(int slot) const {
        static const NavAgentReport kNone{};
        return slot >= 0 && static_cast<size_t>(slot) < m_reports.size() ? m_reports[static_cast<size_t>(slot)] : kNone;
    }

protected:
    std::vector<NavAgentReport> m_reports;  // by slot
};

// A backend of that kind; Detour's falls back on the portable one in a build without Detour.
std::unique_ptr<NavBackend> makeNavBackend(NavBackendKind kind);
bool detourCompiledIn();
// The kind new navigation services use: the one set by setNavBackendKind (the command line's --nav),
// else the environment's GAME_NAV ("detour" or "portable"), else Detour where it is built in.
NavBackendKind navBackendKind();
void setNavBackendKind(std::optional<NavBackendKind> kind);
// "detour" / "portable"; nothing for any other text.
std::optional<NavBackendKind> parseNavBackendKind(std::string_view text);

}  // namespace eng
