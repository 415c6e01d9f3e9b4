// The orb (tag "Orb"): tells its listeners each time a ball enters its trigger.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

namespace game {

class OrbController final : public eng::Component {
public:
    // Same shape as the avatar's events, but the orb's own type.
    class OnCollectAction : public eng::Event {};

    // Raised once per entry of a ball; the ball stays as it is, so re-entering raises it again.
    OnCollectAction OnCollect;

    void onTriggerEnter(const eng::Contact& contact) override;
};

}  // namespace game
