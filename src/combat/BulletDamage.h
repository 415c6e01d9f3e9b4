// An enemy bullet's hit: on touching the avatar it sends DAMAGED to the avatar's handler and is gone;
// level geometry stops it too. Each bullet hits once.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class BulletDamage final : public eng::Component {
public:
    int damage = 10;
    eng::TemplateRef hitEffect;  // made where the bullet ends (none: no effect)
    std::string hitSound;        // played on the first active AudioManager when it ends on something

    void onTriggerEnter(const eng::Contact& contact) override { hit(contact); }
    void onCollisionEnter(const eng::Contact& contact) override { hit(contact); }

    static void reflect(eng::Reflector<BulletDamage>& r);

private:
    void hit(const eng::Contact& contact);
    void end();

    bool m_spent = false;
};

}  // namespace game
