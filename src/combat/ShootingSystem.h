// Fires at the turret's target while the turret faces it closely enough: volleys of projectiles (one per
// spawn point, at most one volley per fireRate seconds) or beams that stay on while the target stays in view.
#pragma once

#include <vector>

#include "combat/BaseProjectile.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "gameplay/PlayerController.h"

namespace game {

// A template that carries a projectile on its root: scene data naming any other template is refused
// when the scene loads.
struct ProjectileTemplate : eng::TemplateRef {
    ProjectileTemplate() = default;
    ProjectileTemplate(eng::TemplateRef t) : eng::TemplateRef(std::move(t)) {}
    ProjectileTemplate(std::shared_ptr<eng::Template> t) : eng::TemplateRef(std::move(t)) {}
};

class ShootingSystem final : public eng::Component {
public:
    float fireRate = 1.f;       // seconds between volleys; a beam's seconds between damage ticks
    int damage = 10;            // per projectile hit or beam tick
    float fieldOfView = 10.f;   // degrees: fires only while the angle to the target is below it
    bool beam = false;          // beam mode, otherwise projectile mode
    ProjectileTemplate projectile;
    std::vector<eng::Ref<eng::SceneObject>> projectileSpawns;
    eng::Ref<eng::SceneObject> m_target;  // may be none
    eng::Ref<PlayerController> player;    // the avatar, found on the first frame

    void SetTarget(eng::SceneObject* target) { m_target = target ? target->ref() : eng::Ref<eng::SceneObject>(); }

    void onFirstFrame() override;
    void onFrame() override;

    // Degrees (0..180) between this object's rotation and the one looking at the target, roll included.
    float angleToTarget() const;
    const std::vector<eng::Ref<eng::SceneObject>>& lastProjectiles() const { return m_lastProjectiles; }
    float fireTimer() const { return m_fireTimer; }

    ShootingSystem() = default;
    ShootingSystem(const ShootingSystem& o)
        : eng::Component(o), fireRate(o.fireRate), damage(o.damage), fieldOfView(o.fieldOfView), beam(o.beam),
          projectile(o.projectile), projectileSpawns(o.projectileSpawns) {}

    static void reflect(eng::Reflector<ShootingSystem>& r);

private:
    void SpawnProjectiles();
    void RemoveLastProjectiles();

    std::vector<eng::Ref<eng::SceneObject>> m_lastProjectiles;  // the latest volley or the beams on
    float m_fireTimer = 0.f;  // seconds gathered toward the next volley
};

}  // namespace game

namespace eng {
// A template reference whose template must have a projectile on its root.
template <>
struct FieldValue<game::ProjectileTemplate> {
    static const ValueCodec& codec();
};
}  // namespace eng
