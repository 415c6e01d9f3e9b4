// A key: the collider tagged "Respawn" picks it up, raising the level's key count.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Key final : public eng::Component {
public:
    void onTriggerEnter(const eng::Contact& contact) override;
};

}  // namespace game
