// Cuts a polygon mesh out of level geometry with Recast. Both navigation backends start from it: the
// Detour one packs it into a Detour tile, the portable one reads the polygons as they are. Private to
// engine/nav.
#pragma once

#include <memory>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavInputGeometry.h"

struct rcPolyMesh;
struct rcPolyMeshDetail;

namespace eng {

class Log;

// Recast's output for the whole level, one tile. Areas are ours (0..15) and each polygon's flags are
// 1 << area. The detail vertices sit on the ground (Recast's one-cell lift is taken back out).
struct NavPolyMesh {
    NavPolyMesh();
    ~NavPolyMesh();
    NavPolyMesh(const NavPolyMesh&) = delete;
    NavPolyMesh& operator=(const NavPolyMesh&) = delete;

    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
};

// Null, with a message in the log, when the build fails or nothing walkable is left.
std::unique_ptr<NavPolyMesh> buildPolyMesh(const NavInputGeometry& geometry, const NavBuildSettings& settings, Log& log);

}  // namespace eng
