// The root of a store card: points at the card's own name and price labels, its picture and its
// button. The card keeps no link to the store.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng

namespace game {

class CardPanel final : public eng::Component {
public:
    eng::Ref<eng::Label> cannonName;  // the cannon's name; the button reads it back
    eng::Ref<eng::Label> cannonPrice;
    eng::Ref<eng::Image> cannonImage;
    eng::Ref<eng::Button> buyAndUseButton;  // its object holds the caption and the BuyAndUseCard

    static void reflect(eng::Reflector<CardPanel>& r);
};

}  // namespace game
