// The game's way of finding a peer by tag lives in the engine (engine/core/Engine.h); kept so the
// game folders' includes and unqualified calls stay as they are.
#pragma once

#include "engine/core/Engine.h"

namespace game {

using eng::componentWithTag;
using eng::objectWithTag;

}  // namespace game
