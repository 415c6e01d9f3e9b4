// The empty navigation-mesh walker marker.
#include "ai/AIRandomNavMesh.h"

#include "engine/core/Reflect.h"

namespace game {

ENG_COMPONENT(AIRandomNavMesh, eng::Component)

}  // namespace game
