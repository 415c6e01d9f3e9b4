// The spike marker has no data and no behaviour; only its presence on an object matters.
#include "gameplay/SpikeController.h"

#include "engine/core/Reflect.h"

namespace game {

ENG_COMPONENT(SpikeController, eng::Component)

}  // namespace game
