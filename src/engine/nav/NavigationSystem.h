// The navigation service: one navigation mesh for the active scene, cut from its NavWalkable objects
// when the scene starts (and again after walkables change), one crowd that steers every enabled
// NavAgent, and nearest-point queries. Agents move their objects at step 5 of the frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/System.h"
#include "engine/math/Types.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavHit.h"

namespace eng {

class NavAgent;
class NavBackend;

class NavigationSystem final : public System {
public:
    // Read by the next build; change them, then rebuild().
    NavBuildSettings settings;

    NavigationSystem();
    ~NavigationSystem() override;

    // Cuts the mesh now from the active scene's enabled walkables and puts every agent back on it
    // (where it stands, keeping its destination). False when nothing walkable was found: no mesh then.
    bool rebuild();
    // Walkables changed: the mesh is cut again at the next navigation update or query.
    void markDirty() { m_dirty = true; }
    bool hasMesh() const;
    int polygonCount() const;
    // Agents in the crowd now (enabled while a mesh exists; on the mesh or stranded off it).
    int agentCount() const;

    // Nearest mesh point within maxDistance (a true sphere, units) of `point`, on an area whose bit
    // (1 << area) is in areaMask. When there is none, hit.found is false and hit.position is `point`.
    bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit);

    void afterFrame() override;
    void sceneUnloading(Scene&) override;
    void sceneStarted(Scene&) override;

private:
    friend class NavAgent;

    void ensureMesh();
    void addAgent(NavAgent& a);
    void removeAgent(NavAgent& a);
    // A fresh crowd sized for every registered agent; each joins again where it stands, with the
    // velocity it had (one per agent, in list order) and its destination.
    void rejoinAll(const std::vector<Vec3>* velocities);
    // Drops gone agents; the velocity of each remaining one, in list order.
    std::vector<Vec3> agentVelocities();
    NavBackend& backend() { return *m_backend; }

    std::unique_ptr<NavBackend> m_backend;
    std::vector<Ref<NavAgent>> m_agents;  // enabled agents, in the order they were enabled
    std::vector<NavAgent*> m_walk;        // afterFrame's agents, present through that call
    bool m_dirty = false;
};

// samplePosition of the engine's navigation service (made on first use).
bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit);

}  // namespace eng
