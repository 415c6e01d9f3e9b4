// Gives a bullet its push on its first frame: toward the avatar (the enemy shooters' bullets) or along
// its own facing (the timed weapon's shots).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class BulletAim final : public eng::Component {
public:
    bool towardAvatar = true;  // false: along the bullet's own forward (+z)

    void onFirstFrame() override;

    static void reflect(eng::Reflector<BulletAim>& r);
};

}  // namespace game
