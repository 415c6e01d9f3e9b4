// Marks a ball: the orb raises its event when one enters, and the level manager counts them.
#pragma once

#include "engine/core/Component.h"

namespace game {

class BallController final : public eng::Component {};

}  // namespace game
