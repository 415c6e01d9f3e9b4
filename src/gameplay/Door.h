// A door: the collider tagged "Respawn" opens it with one held key; without one it stays shut.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Door final : public eng::Component {
public:
    void onTriggerEnter(const eng::Contact& contact) override;
};

}  // namespace game
