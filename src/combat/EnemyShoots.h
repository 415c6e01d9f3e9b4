// An enemy that arms at random and then fires a bullet from its own position every SHOOT_COOLDOWN
// seconds, with the "LaserShotEnemy" sound and a muzzle effect. It aims at nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class EnemyShoots final : public eng::Component {
public:
    float shootProb = 1.f;       // arming value, drawn as 1 or 2; armed at 2 or more
    std::string GroundTagName;   // a 2D trigger contact with an object of this tag destroys the shooter
    float SHOOT_COOLDOWN = 5.f;  // seconds between shots, drawn 4..7 on the first frame
    float shootTimer = 5.f;      // seconds to the next shot, drawn 2..10 on the first frame
    eng::TemplateRef bulletPrefab;
    eng::TemplateRef effect;     // the muzzle effect
    eng::Ref<eng::SceneObject> muzzleFlashEnemyPosition;

    void onFirstFrame() override;
    void onFrame() override { EShoot(); }
    void onTrigger2DEnter(const eng::Contact2D& contact) override;

    void EShoot();
    void ShootMethod();

    static void reflect(eng::Reflector<EnemyShoots>& r);

private:
    void ShieldOn();
    void Shoot();
};

}  // namespace game
