// The boulder chute.
#include "hazards/BoulderChute.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

ENG_COMPONENT(BoulderChute, eng::Component)

void BoulderChute::reflect(Reflector<BoulderChute>& r) {
    r.field("boulder", &BoulderChute::boulder)
        .field("firstDelay", &BoulderChute::firstDelay)
        .field("interval", &BoulderChute::interval)
        .field("lifetime", &BoulderChute::lifetime);
}

void BoulderChute::onFrame() {
    m_clock += deltaTime();
    if (!boulder) return;
    // Due times come from the count, not from a running sum, so a long frame releases what fell due.
    const float step = interval > 0.f ? interval : 1e9f;
    while (m_clock >= firstDelay + step * static_cast<float>(m_released)) {
        SceneObject& b = instantiate(*boulder, object().position(), object().rotation());
        if (lifetime > 0.f) destroy(b, lifetime);
        ++m_released;
    }
}

}  // namespace game
