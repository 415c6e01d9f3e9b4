// What the player sees and hears when a hazard gets the avatar: a flash where the avatar is and the
// hazard's sound. It sits beside the spike marker on the hazard's hurting part; the marker ends the
// level (the avatar's rule), this only shows it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class HitFlash final : public eng::Component {
public:
    eng::TemplateRef flash;  // effect copied at the avatar's position; none shows nothing

    // The avatar's own collider (tag "Player") entering this trigger: the flash, and the AudioSource on
    // this object if it has one. The avatar's other colliders (its key collector) do not count twice.
    void onTriggerEnter(const eng::Contact& contact) override;

    int hits() const { return m_hits; }

    static void reflect(eng::Reflector<HitFlash>& r);

private:
    int m_hits = 0;
};

}  // namespace game
