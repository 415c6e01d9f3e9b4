// How the navigation mesh is cut from the level's walkable geometry: the agent it is built for and the
// voxel grid it is sampled on. Units are world units (metres); angles are degrees.
#pragma once

#include "engine/math/Types.h"

namespace eng {

struct NavBuildSettings {
    float agentRadius = 0.5f;    // walkable ground keeps this far from walls, ledges and obstacles
    float agentHeight = 2.f;     // headroom needed: lower gaps are not walkable
    float agentMaxClimb = 0.4f;  // highest step walked up or down
    float agentMaxSlope = 45.f;  // steepest walkable ground, degrees from level
    float cellSize = 0.25f;      // voxel width; a half of agentRadius keeps corners tight
    float cellHeight = 0.1f;     // voxel height; a quarter of agentMaxClimb keeps steps exact
    float minRegionArea = 1.f;   // islands of walkable ground smaller than this (units²) are dropped
    // Half extents of the box searched when an agent is placed, warped or given a destination: a point
    // this far off the mesh still snaps onto it (a chased avatar stands a little above the ground).
    Vec3 searchExtents{2.f, 2.f, 2.f};
};

}  // namespace eng
