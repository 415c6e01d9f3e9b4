// A projectile that homes in on its target and, if the target goes, ends its flight where it last saw it.
#pragma once

#include "combat/BaseProjectile.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace game {

class TrackingProjectile final : public BaseProjectile {
public:
    // Acts only with a present target.
    void FireProjectile(eng::SceneObject* launcher, eng::SceneObject* target, int damage, float attackSpeed) override;
    void onFrame() override;
    void onCollisionEnter(const eng::Contact& contact) override;

    eng::Vec3 lastKnownPosition() const { return m_lastKnownPosition; }

    static void reflect(eng::Reflector<TrackingProjectile>& r);

private:
    eng::Ref<eng::SceneObject> m_target;
    eng::Ref<eng::SceneObject> m_launcher;
    int m_damage = 0;
    eng::Vec3 m_lastKnownPosition{0.f};  // world space: where it flies to
};

}  // namespace game
