// Muzzle flash, shot sound and impact puff of a turret's shot.
#include "combat/ShotFeedback.h"

#include "audio/AudioManager.h"
#include "combat/BaseProjectile.h"
#include "engine/core/Engine.h"

namespace game {

using namespace eng;

ENG_COMPONENT(ShotFeedback, eng::Component)

void ShotFeedback::reflect(Reflector<ShotFeedback>& r) {
    r.field("flash", &ShotFeedback::flash)
        .field("fireSound", &ShotFeedback::fireSound)
        .field("impact", &ShotFeedback::impact)
        .field("impactSound", &ShotFeedback::impactSound);
}

void ShotFeedback::onFirstFrame() {
    if (flash) instantiate(*flash, object().position(), Quat(1.f, 0.f, 0.f, 0.f));
    if (!fireSound.empty()) AudioManager::playOnFirst(fireSound);
}

void ShotFeedback::onCollisionEnter(const Contact& contact) {
    // Projectiles fly through one another; anything else ends the shot (the projectile removes itself).
    if (m_ended || contact.body->getComponent<BaseProjectile>()) return;
    m_ended = true;
    if (impact) instantiate(*impact, object().position(), Quat(1.f, 0.f, 0.f, 0.f));
    if (!impactSound.empty()) AudioManager::playOnFirst(impactSound);
}

}  // namespace game
