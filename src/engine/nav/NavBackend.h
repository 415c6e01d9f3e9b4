// The Detour side of the navigation service: the mesh, a query object and the crowd, behind calls in
// the game's vocabulary. Private to engine/nav (NavigationSystem and NavAgent use it).
#pragma once

#include "engine/math/Types.h"
#include "engine/nav/NavAgentParams.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavHit.h"
#include "engine/nav/NavInputGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace eng {

class Log;

enum class NavPathState { None, Pending, Valid, Failed };

class NavBackend {
public:
    NavBackend();
    ~NavBackend();
    NavBackend(const NavBackend&) = delete;
    NavBackend& operator=(const NavBackend&) = delete;

    // Replaces the mesh (the crowd goes with the old one). False, and no mesh, when the build fails.
    bool build(const NavInputGeometry& geometry, const NavBuildSettings& settings, Log& log);
    void clear();
    bool hasMesh() const { return m_mesh != nullptr; }
    int polygonCount() const;

    // Nearest mesh point by Detour's measure within the box of halfExtents; false when none.
    bool nearest(Vec3 point, Vec3 halfExtents, int areaMask, Vec3& onMesh) const;
    // Nearest mesh point by true distance, within maxDistance.
    bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavHit& hit) const;

    // --- the crowd (slots are Detour's agent indices) ---
    // A fresh, empty crowd; false without a mesh.
    bool makeCrowd(int capacity, float maxAgentRadius);
    bool hasCrowd() const { return m_crowd != nullptr; }
    int crowdCapacity() const { return m_capacity; }
    int crowdUsed() const { return m_used; }
    float crowdMaxRadius() const { return m_maxRadius; }
    // -1 when the crowd is full or the areaMask needs a filter and all are taken.
    int addAgent(Vec3 position, const NavAgentParams& params, Log& log);
    void removeAgent(int slot);
    void setAgentParams(int slot, const NavAgentParams& params, Log& log);
    // Plans toward the mesh point nearest target; resolved is that point. False when there is none.
    bool requestTarget(int slot, Vec3 target, Vec3 halfExtents, Vec3& resolved);
    // Drops the target and halts the agent at once (velocities zeroed).
    void clearTarget(int slot);
    void setVelocity(int slot, Vec3 v);
    Vec3 position(int slot) const;
    Vec3 velocity(int slot) const;
    bool onMesh(int slot) const;
    NavPathState pathState(int slot) const;
    // Straight-line distance to the end of the path (never more than the distance along it).
    float distanceToPathEnd(int slot) const;
    // Along the path's straight corners to its end.
    float remainingDistance(int slot) const;
    void update(float dt);

private:
    int filterFor(int areaMask, Log& log);

    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    dtCrowd* m_crowd = nullptr;
    int m_capacity = 0;
    int m_used = 0;
    float m_maxRadius = 0.f;
    // The crowd's query filters: one per distinct area mask (Detour has 16); slot 0 is "all areas".
    int m_filterMasks[16] = {};
    int m_filterCount = 0;
};

}  // namespace eng
