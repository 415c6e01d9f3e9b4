// A beam: a line from its spawn point along the spawn point's facing, and a ray that deals damage at a
// fixed pace while it touches the target. Whatever the ray meets first shields what lies behind it.
#pragma once

#include "combat/BaseProjectile.h"
#include "engine/core/Handle.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/render/LineRenderer.h"

namespace game {

class BeamProjectile final : public BaseProjectile {
public:
    float beamLength = 10.f;  // units: the drawn line and the ray's reach
    // The layers the ray sees: everything but shots and pick-ups, so a bullet crossing the beam does not
    // shield its target. Triggers are never hit.
    int rayLayers = eng::layers::All & ~(eng::layers::Projectile | eng::layers::PlayerShot | eng::layers::Pickup);

    // Acts with a present launcher; the target may be none.
    void FireProjectile(eng::SceneObject* launcher, eng::SceneObject* target, int damage, float attackSpeed) override;
    void onFrame() override;

    float attackTimer() const { return m_attackTimer; }

    static void reflect(eng::Reflector<BeamProjectile>& r);

private:
    void drawLine();

    eng::Ref<eng::SceneObject> m_launcher;
    eng::Ref<eng::SceneObject> m_target;
    int m_damage = 0;
    float m_attackSpeed = 0.f;  // seconds between damage ticks
    float m_attackTimer = 0.f;  // seconds since firing or since the last tick
};

}  // namespace game
