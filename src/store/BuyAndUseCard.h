// The button of a store card: a click equips the card's cannon if the player owns it, buys it if the
// balance allows (owned, equipped, paid for, caption "Use", the store's counter runs down), or opens
// the store's not-enough-coins panel. A buy or an equip ends by showing the cannon in the equipped panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {
class Button;
}

namespace game {

class BuyAndUseCard final : public eng::Component {
public:
    eng::Ref<eng::Button> currentButton;  // the button on this object; set when created

    void onCreate() override;
    // One click (also reachable from scene data).
    void CheckButtonInfo();

    static void reflect(eng::Reflector<BuyAndUseCard>& r);
};

}  // namespace game
