// The random enemy shooter.
#include "combat/EnemyShoots.h"

#include "audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"

namespace game {

using namespace eng;

ENG_COMPONENT(EnemyShoots, eng::Component)

void EnemyShoots::reflect(Reflector<EnemyShoots>& r) {
    r.field("shootProb", &EnemyShoots::shootProb)
        .field("GroundTagName", &EnemyShoots::GroundTagName)
        .field("SHOOT_COOLDOWN", &EnemyShoots::SHOOT_COOLDOWN)
        .field("shootTimer", &EnemyShoots::shootTimer)
        .field("bulletPrefab", &EnemyShoots::bulletPrefab)
        .field("effect", &EnemyShoots::effect)
        .field("muzzleFlashEnemyPosition", &EnemyShoots::muzzleFlashEnemyPosition)
        .op("EShoot", &EnemyShoots::EShoot)
        .op("ShootMethod", &EnemyShoots::ShootMethod);
}

void EnemyShoots::onFirstFrame() {
    SHOOT_COOLDOWN = static_cast<float>(randomRange(4, 8));
    shootProb = static_cast<float>(randomRange(1, 3));
    shootTimer = static_cast<float>(randomRange(2, 11));
}

void EnemyShoots::EShoot() {
    ShieldOn();
    shootTimer -= deltaTime();
    if (object().position().y < -20.f) destroy(object());
}

void EnemyShoots::ShieldOn() {
    if (shootProb >= 2.f)
        ShootMethod();
    else
        shootProb = static_cast<float>(randomRange(1, 3));
}

void EnemyShoots::ShootMethod() {
    if (shootTimer > 0.f) return;
    shootTimer = SHOOT_COOLDOWN;
    (void)randomRange(4, 8);  // a fresh cooldown is drawn at each shot and left unused; the first one holds
    AudioManager::playOnFirst("LaserShotEnemy");
    if (effect) instantiate(*effect, muzzleFlashEnemyPosition->position(), Quat(1.f, 0.f, 0.f, 0.f));
    Shoot();
}

void EnemyShoots::Shoot() {
    if (timeScale() == 0.f) return;  // paused: the shot sounds and flashes but makes no bullet
    if (!bulletPrefab) return;
    instantiate(*bulletPrefab, object().position(), bulletPrefab->root().localRotation());
}

void EnemyShoots::onTrigger2DEnter(const Contact2D& contact) {
    // The other side's tag is the one that counts: landing in a zone tagged GroundTagName ends the shooter.
    if (contact.object && contact.object->compareTag(GroundTagName)) destroy(object());
}

}  // namespace game
