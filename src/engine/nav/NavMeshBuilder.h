// Cuts a Detour navigation mesh out of level geometry with Recast. Private to engine/nav.
#pragma once

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavInputGeometry.h"

class dtNavMesh;

namespace eng {

class Log;

// One tile over the whole level. The caller owns the result (dtFreeNavMesh); null, with a message in
// the log, when the build fails or nothing walkable is left.
dtNavMesh* buildNavMesh(const NavInputGeometry& geometry, const NavBuildSettings& settings, Log& log);

}  // namespace eng
