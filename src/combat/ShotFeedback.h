// What makes a turret's shot seen and heard: a muzzle flash and a sound where it starts, and a puff
// where it ends on something that is not another projectile.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class ShotFeedback final : public eng::Component {
public:
    eng::TemplateRef flash;   // made at the shot's start (none: no flash)
    std::string fireSound;    // played on the first active AudioManager at the start
    eng::TemplateRef impact;  // made where it ends on a collision
    std::string impactSound;

    void onFirstFrame() override;
    void onCollisionEnter(const eng::Contact& contact) override;

    static void reflect(eng::Reflector<ShotFeedback>& r);

private:
    bool m_ended = false;
};

}  // namespace game
