// The ball marker has no data and no behaviour; only its presence on an object matters.
#include "gameplay/BallController.h"

#include "engine/core/Reflect.h"

namespace game {

ENG_COMPONENT(BallController, eng::Component)

}  // namespace game
