// What a turret fires: a copy of a projectile template, fired once by the shooter and then on its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace game {

class BaseProjectile : public eng::Component {
public:
    float speed = 5.f;  // units per second (normal and tracking flight)

    // Called once by the shooter right after the copy is made: the spawn point it leaves from, the
    // target (may be none), the damage per hit and the shooter's fireRate (the beam's tick period).
    virtual void FireProjectile(eng::SceneObject* launcher, eng::SceneObject* target, int damage, float attackSpeed) = 0;

    static void reflect(eng::Reflector<BaseProjectile>& r);

protected:
    // Damage for `target` from `launcher`, when the target carries a handler.
    static void sendDamage(eng::SceneObject& target, eng::SceneObject* launcher, int damage);
};

}  // namespace game
