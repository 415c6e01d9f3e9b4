// A marker with no fields and no behaviour, kept so scene data naming it loads.
#pragma once

#include "engine/core/Component.h"

namespace game {

class AIRandomNavMesh final : public eng::Component {};

}  // namespace game
