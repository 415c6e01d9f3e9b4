// A navigation agent: walks its scene object over the navigation mesh toward a destination, steered by
// the navigation service's crowd (paths, avoidance of other agents) once per frame after onFrame.
// Turning toward the direction of travel and stopping short by stoppingDistance are done here.
// Moving the object by hand (setPosition) is taken as a warp on the next navigation update.
#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/RuntimeState.h"
#include "engine/math/Types.h"
#include "engine/nav/NavAgentParams.h"

namespace eng {

template <class T>
class Reflector;

class NavigationSystem;
class NavBackend;

class NavAgent final : public Component {
public:
    float speed = 3.5f;             // top speed, units per second
    float acceleration = 8.f;       // units per second²
    float angularSpeed = 120.f;     // turning toward the direction of travel, degrees per second
    float stoppingDistance = 0.f;   // arrives (stops, velocity cleared) this far along the path from its end, units
    float radius = 0.5f;            // for avoiding other agents, units (the mesh is cut for the build radius)
    float height = 2.f;             // units
    int areaMask = -1;              // bit (1 << area) set: may walk that area; -1 all

    // Plans a path to the mesh point nearest `target` (within the build's search extents). False, and
    // nothing changes, when the agent is not on the mesh or no mesh point is near the target.
    bool setDestination(Vec3 target);
    // The point on the mesh last set as destination; the object's position when none.
    Vec3 destination() const;
    // A path is being followed or planned toward the destination (false once arrived, stopped or failed).
    bool hasPath() const;
    bool pathPending() const;
    // Along the path to its end, units: 0 without a path, infinity while the path is being planned.
    float remainingDistance() const;
    // Drops the destination and the path; the agent halts at once.
    void stop();
    // Moves the agent to the mesh point nearest `position` (or to `position` itself, off the mesh, when
    // none is near); a destination it had is planned again from there.
    void warp(Vec3 position);
    // World velocity, units per second; zero off the mesh and once arrived.
    Vec3 velocity() const;
    bool isOnNavMesh() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(Reflector<NavAgent>& r);

private:
    friend class NavigationSystem;

    // --- driven by NavigationSystem ---
    void joinCrowd(NavigationSystem& nav, Vec3 at);  // m_slot set, or -1 when the crowd refused
    void leaveCrowd(NavigationSystem& nav);
    void syncParams(NavBackend& b);  // changed fields reach the crowd
    // After a crowd update of h seconds that left the agent within `near` of its path's end in a
    // straight line; true when it has arrived (within `within`, or stalled).
    bool checkArrivalNearEnd(NavBackend& b, float within, float near, float h);
    void setSlot(NavigationSystem& nav, int slot);  // in the system's record too
    NavigationSystem* system() const;
    void requestPath(NavigationSystem& nav);
    NavAgentParams params() const;

    // Crowd membership and progress: a copy starts outside the crowd and joins by itself when enabled.
    // What a frame reads of it (the slot, whether it walks, and the settings the crowd has, which
    // are compared with the fields above) comes first, so it lies beside the fields.
    struct State {
        int slot = -1;               // index in the crowd, -1 when not in it
        bool hasDestination = false;
        bool arrived = false;
        bool registered = false;     // known to the system (enabled)
        NavAgentParams applied;      // what the crowd was last given
        int walker = -1;             // index in the system's list while in it
        Vec3 destination{0.f};       // on the mesh
        float closest = std::numeric_limits<float>::infinity();  // least remaining distance seen near the end of this path, units
        float stalled = 0.f;         // seconds near the end without coming closer
    };
    RuntimeState<State> m_state;
};

}  // namespace eng
