// The turret's turning.
#include "combat/TrackingSystem.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "gameplay/TagLookup.h"

namespace game {

using namespace eng;

ENG_COMPONENT(TrackingSystem, eng::Component)

void TrackingSystem::reflect(Reflector<TrackingSystem>& r) { r.field("speed", &TrackingSystem::speed); }

void TrackingSystem::onFirstFrame() {
    player = componentWithTag<PlayerController>("Player");
    m_target = player ? player->object().ref() : Ref<SceneObject>();
}

void TrackingSystem::onFrame() {
    if (!m_target || m_target->isDestroyed()) return;
    Vec3 p = m_target->position();
    // A look rotation still unset is made now, so a target standing at the world origin is turned to too.
    bool unset = m_lookAtRotation == Quat(0.f, 0.f, 0.f, 0.f);
    if (!approxEqual(p, m_lastKnownPosition) || unset) {
        m_lastKnownPosition = p;
        m_lookAtRotation = lookRotation(m_lastKnownPosition - object().position(), kWorldUp);
    }
    Quat now = object().rotation();
    if (!approxEqual(now, m_lookAtRotation)) object().setRotation(rotateTowards(now, m_lookAtRotation, speed * deltaTime()));
}

}  // namespace game
