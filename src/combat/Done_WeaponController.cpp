// The timed weapon.
#include "combat/Done_WeaponController.h"

#include "audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"

namespace game {

using namespace eng;

// Starts one repeating call on the first frame; each Fire then makes the shot, plays the sound and
// shows the muzzle effect. Shot and effect may each be left unset, but the sound plays regardless.
ENG_COMPONENT(Done_WeaponController, eng::Component)

void Done_WeaponController::reflect(Reflector<Done_WeaponController>& r) {
    r.field("shot", &Done_WeaponController::shot)
        .field("shotSpawn", &Done_WeaponController::shotSpawn)
        .field("fireRate", &Done_WeaponController::fireRate)
        .field("delay", &Done_WeaponController::delay)
        .field("effect", &Done_WeaponController::effect)
        .field("muzzleFlashEnemyPosition", &Done_WeaponController::muzzleFlashEnemyPosition)
        .op("Fire", &Done_WeaponController::Fire);
}

// Fire is called by name, so this string must match the op registered in reflect.
void Done_WeaponController::onFirstFrame() { callRepeating("Fire", delay, fireRate); }

void Done_WeaponController::Fire() {
    // The spawn point is read at each shot, so shots follow it as it moves.
    if (shot) instantiate(*shot, shotSpawn->position(), shotSpawn->rotation());
    AudioManager::playOnFirst("LaserShotEnemy2");
    if (effect) instantiate(*effect, muzzleFlashEnemyPosition->position(), Quat(1.f, 0.f, 0.f, 0.f));
    // New values are drawn at each shot and kept in the fields; the schedule keeps its first ones.
    delay = randomRange(0.8f, 3.7f);
    fireRate = randomRange(0.2f, 1.1f);
}

}  // namespace game
