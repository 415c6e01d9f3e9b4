// The navigation service without Detour: Recast's polygon mesh read by PortableMesh, and a small crowd
// of our own. Each agent follows a corridor of polygons toward its target at its top speed and
// acceleration, turning early toward the next corner, kept apart from its neighbours by separation
// and by pushing overlapping agents apart, and never leaving the mesh. Paths are planned at once
// when asked for (never pending). Private to engine/nav.
#pragma once

#include <vector>

#include "engine/nav/NavBackend.h"
#include "engine/nav/PortableMesh.h"

namespace eng {

class PortableBackend final : public NavBackend {
public:
    bool build(const NavInputGeometry& geometry, const NavBuildSettings& settings, Log& log) override;
    void clear() override;
    bool hasMesh() const override { return !m_mesh.empty(); }
    int polygonCount() const override { return m_mesh.polygonCount(); }

    bool nearest(Vec3 point, Vec3 halfExtents, int areaMask, Vec3& onMesh) const override;
    bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) const override;

    bool makeCrowd(int capacity, float maxAgentRadius) override;
    bool hasCrowd() const override { return m_hasCrowd; }
    int crowdCapacity() const override { return static_cast<int>(m_agents.size()); }
    int crowdUsed() const override { return m_used; }
    float crowdMaxRadius() const override { return m_maxRadius; }
    int addAgent(Vec3 position, const NavAgentParams& params, Log& log) override;
    void removeAgent(int slot) override;
    void setAgentParams(int slot, const NavAgentParams& params, Log& log) override;
    bool requestTarget(int slot, Vec3 target, Vec3 halfExtents, Vec3& resolved) override;
    void clearTarget(int slot) override;
    void setVelocity(int slot, Vec3 v) override;
    Vec3 position(int slot) const override;
    Vec3 velocity(int slot) const override;
    bool onMesh(int slot) const override;
    NavPathState pathState(int slot) const override;
    float distanceToPathEnd(int slot) const override;
    float remainingDistance(int slot) const override;
    void update(float dt) override;

private:
    static constexpr int kMaxNeighbours = 6;
    static constexpr int kHead = 8;

    // What every step reads comes first; the goal, read only to plan again, last.
    struct Agent {
        bool active = false;
        NavPathState state = NavPathState::None;
        bool corridorDistinct = true;  // no polygon in the corridor twice (a planned path holds none)
        NavAgentParams params;
        Vec3 pos{0.f};       // on the mesh while corridor is not empty
        Vec3 next{0.f};      // where this step takes it before it is kept on the mesh
        Vec3 vel{0.f};       // units per second
        Vec3 desired{0.f};   // the velocity it steers for
        Vec3 target{0.f};    // the end of the corridor (the nearest reachable point of a partial path)
        // The corridor's first min(size, kHead) polygons, which are all a step reads of it while it
        // walks on: the corridor's own storage lies elsewhere on the heap.
        int head[kHead] = {};
        std::vector<int> corridor;  // polygons from the one it stands on to the target's; empty off the mesh
        Vec3 goal{0.f};      // the point asked for, on the mesh
        int goalPoly = -1;
    };

    const Agent* agentAt(int slot) const;
    Agent* agentAt(int slot);
    void plan(Agent& a, int targetPoly, Vec3 target);
    void findNeighbours();
    void steer(Agent& a, float dt);
    void followMove(Agent& a, const std::vector<int>& visited);
    static void syncHead(Agent& a);
    // The walks by rank reach the agents out of slot order: they ask for the agent this many ranks
    // ahead, as the memory cannot guess it.
    static constexpr size_t kPrefetchAhead = 4;
    void prefetchAgent(int slot) const;
    void writeReport(size_t slot);  // the slot's report from its agent, after any change to it

    PortableMesh m_mesh;
    float m_climb = 0.f;
    bool m_hasCrowd = false;
    std::vector<Agent> m_agents;  // by slot
    int m_used = 0;
    float m_maxRadius = 0.f;

    // Agents by grid cell (x, z) for the neighbour search, rebuilt every step: counting sort into
    // m_cellStart / m_cellItems. An agent's place in m_cellItems is its rank this step; what the step
    // reads of other agents is kept by rank. Valid from findNeighbours to the end of the step.
    struct CellItem {
        Vec3 pos;
        float height, radius;
        int slot;
    };
    std::vector<CellItem> m_slotItems;  // by slot: the one walk over the agents gathers these
    // An agent's nearest neighbours this step by rank, nearest first (ties by slot).
    struct Near {
        int rank[kMaxNeighbours];
        int count;
    };
    float m_cellSize = 1.f;
    Vec3 m_gridMin{0.f};
    int m_gridW = 0, m_gridH = 0;
    std::vector<int> m_cellStart, m_cellFill, m_agentCell;
    std::vector<int> m_rank;  // by slot; -1 off the mesh or inactive
    std::vector<CellItem> m_cellItems;
    std::vector<Near> m_near;
    std::vector<Vec2> m_rankNext;  // where the step takes each agent (x, z) as the pushes go on
    std::vector<Vec2> m_rankDisp;  // this pass's push away from overlapping neighbours (x, z)
    // Polygons walked through in one agent's move: a stamp per polygon.
    std::vector<unsigned> m_walkedMark;
    unsigned m_walkedStamp = 0;
    std::vector<Vec3> m_scratchCorners;
    mutable std::vector<Vec3> m_scratchMeasure;
    std::vector<int> m_scratchPolys;
};

}  // namespace eng
