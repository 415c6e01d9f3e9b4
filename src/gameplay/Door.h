// A door: the collider tagged "Respawn" opens it with one held key; without one it stays shut.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Door final : public eng::Component {
public:
    static constexpr const char* kNeedsKeyText = "This door needs a key";

    void onTriggerEnter(const eng::Contact& contact) override;
    void onTriggerStay(const eng::Contact& contact) override;

private:
    void tellShut();  // the notice on the level's heads-up, when the level has one
};

}  // namespace game
