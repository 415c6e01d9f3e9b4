// Detour's mesh, query object and DetourCrowd behind the navigation service. Compiled only where
// Detour is found (GAME_NAV_DETOUR). Private to engine/nav.
#pragma once

#include <vector>

#include "engine/nav/NavBackend.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgent;

namespace eng {

class DetourBackend final : public NavBackend {
public:
    DetourBackend();
    ~DetourBackend() override;
    DetourBackend(const DetourBackend&) = delete;
    DetourBackend& operator=(const DetourBackend&) = delete;

    bool build(const NavInputGeometry& geometry, const NavBuildSettings& settings, Log& log) override;
    void clear() override;
    bool hasMesh() const override { return m_mesh != nullptr; }
    int polygonCount() const override;

    bool nearest(Vec3 point, Vec3 halfExtents, int areaMask, Vec3& onMesh) const override;
    bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) const override;

    bool makeCrowd(int capacity, float maxAgentRadius) override;
    bool hasCrowd() const override { return m_crowd != nullptr; }
    int crowdCapacity() const override { return m_capacity; }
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
    int filterFor(int areaMask, Log& log);
    // The rest of a path beyond the window the crowd walks (defined in the .cpp).
    struct Tail;

    // Keeps each crowd corridor to a window of the path (see kCorridorWindow in the .cpp), and keeps
    // DetourCrowd from planning again only because a windowed corridor is short.
    void windowCorridors();
    void windowCorridor(dtCrowdAgent* ag, Tail& tail);
    void writeReport(int slot);  // the slot's report from its crowd agent, after any change to it

    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    dtCrowd* m_crowd = nullptr;
    int m_capacity = 0;
    int m_used = 0;
    float m_maxRadius = 0.f;
    // The crowd's query filters: one per distinct area mask (Detour has 16); slot 0 is "all areas".
    int m_filterMasks[16] = {};
    int m_filterCount = 0;
    std::vector<Tail> m_tails;  // by slot
};

}  // namespace eng
