// Aims a fresh bullet and pushes it off.
#include "combat/BulletAim.h"

#include "combat/BulletController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

// Hands its sibling BulletController a direction and then fires it, once; without that component
// it does nothing.
ENG_COMPONENT(BulletAim, eng::Component)

void BulletAim::reflect(Reflector<BulletAim>& r) { r.field("towardAvatar", &BulletAim::towardAvatar); }

void BulletAim::onFirstFrame() {
    auto* bullet = getComponent<BulletController>();
    if (!bullet) return;
    SceneObject* avatar = towardAvatar ? findWithTag("Player") : nullptr;
    // Must come before Shoot, which reads the stored direction. A missing avatar falls back to
    // forward.
    bullet->Direction(avatar ? avatar->position() - object().position() : object().forward());
    bullet->Shoot();
}

}  // namespace game
