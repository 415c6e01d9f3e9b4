// Marks a spike: the avatar's contact with an object carrying it ends the level.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SpikeController final : public eng::Component {};

}  // namespace game
