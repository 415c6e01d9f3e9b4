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
class SceneObject;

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

    // What the frame's walks need of one enabled agent, kept together so a large crowd is walked
    // through one array: the agent itself is read once a frame (its fields may have changed) and
    // its object once to see a hand move and once to move it.
    struct Walker {
        NavAgent* agent = nullptr;
        SceneObject* object = nullptr;
        Vec3 lastWritten{0.f};  // the position the agent last gave its object
        int slot = -1;          // the agent's crowd slot (a copy of its own)
        // Taken from the agent before the crowd updates (no game code runs until the frame's walks end).
        float within = 0.f;     // arrived this far along the path from its end
        float near = 0.f;       // arrival is looked at this near the end
        float turnSpeed = 0.f;  // degrees per second
        bool watching = false;  // has a destination not yet reached
    };
    // Drops the agents for which drop(ref) holds; the rest keep their order and learn their index.
    template <class Pred>
    void dropAgents(Pred drop);
    Walker* walkerOf(const NavAgent& a);
    void beforeUpdate(Walker& w);
    void checkArrival(Walker& w, float h);
    void applyToObject(Walker& w, float dt);

    std::unique_ptr<NavBackend> m_backend;
    std::vector<Ref<NavAgent>> m_agents;  // enabled agents, in the order they were enabled
    std::vector<Walker> m_walkers;        // one for each of m_agents, in the same order
    bool m_dirty = false;
};

// samplePosition of the engine's navigation service (made on first use).
bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit);

}  // namespace eng
