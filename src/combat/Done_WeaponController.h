// A timed weapon: from `delay` seconds after its first frame it fires a shot from its spawn point every
// `fireRate` seconds, with the "LaserShotEnemy2" sound and a muzzle effect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class Done_WeaponController final : public eng::Component {
public:
    eng::TemplateRef shot;
    eng::Ref<eng::SceneObject> shotSpawn;  // where the shot is made and how it is turned
    float fireRate = 1.f;                  // seconds between shots (taken once, on the first frame)
    float delay = 1.f;                     // seconds before the first shot (taken once)
    eng::TemplateRef effect;
    eng::Ref<eng::SceneObject> muzzleFlashEnemyPosition;

    void onFirstFrame() override;

    static void reflect(eng::Reflector<Done_WeaponController>& r);

private:
    void Fire();
};

}  // namespace game
