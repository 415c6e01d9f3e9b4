// The card's fields, set in the card template.
#include "store/CardPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

ENG_COMPONENT(CardPanel, eng::Component)

void CardPanel::reflect(eng::Reflector<CardPanel>& r) {
    r.field("cannonName", &CardPanel::cannonName)
        .field("cannonPrice", &CardPanel::cannonPrice)
        .field("cannonImage", &CardPanel::cannonImage)
        .field("buyAndUseButton", &CardPanel::buyAndUseButton);
}

}  // namespace game
