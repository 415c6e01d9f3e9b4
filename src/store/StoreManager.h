// The store screen's controller: takes the store's singleton slot, builds one card per catalogue
// entry under "Card Holder", turns the scroll area into an elastic horizontal strip, keeps the coin
// counter on screen (running down after a purchase instead of jumping), shows the equipped cannon
// and closes the not-enough-coins panel.
//
// The catalogue is the CannonArray on GameManager.instance's object, so the GameManager of the
// store scene must be created first: this type's createOrder puts it after every default one.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {
class Label;
}

namespace game {

class CannonArray;

class StoreManager final : public eng::Component {
public:
    // The store's singleton slot; a destroyed holder reads as empty.
    static eng::Ref<StoreManager> instance;

    eng::TemplateRef cardPanelPrefabs;  // the card template, copied once per cannon
    eng::Ref<eng::Label> coinCountText;
    eng::Ref<eng::SceneObject> notEnoughCoinsPanel;
    bool justBoughtCannon = false;     // from a purchase until the counter has reached the balance
    float decrementTimeConstant = 1.f;  // seconds a run-down takes, whatever the price
    float timeBetweenDecrement = 0.f;   // seconds between two steps of the counter
    eng::Ref<eng::SceneObject> scrollArea;
    eng::Ref<eng::SceneObject> equippedCannonPanel;
    float varScrollLength = 300.f;      // strip width per cannon, UI units
    float varScrollTransformX = 553.f;  // the strip's local position, UI units
    float varScrollTransformY = 144.f;

    void onCreate() override;
    void onFrame() override;

    // Shows a cannon's name and picture in the equipped panel.
    void EquippedCannon(std::string cannonName, eng::SpriteAsset cannonImage);
    // Hides the not-enough-coins panel (bound to its close button).
    void CloseNECPanel();

    // The number on the counter (tests and the dump).
    int displayedCoinCount() const { return temporaryCoinCount; }

    static void reflect(eng::Reflector<StoreManager>& r);

private:
    void MakeInstance();
    void MakeCardPanels();
    void AddScrollAbilities();
    // One step of the run-down; scheduled by name through the repeating timed call.
    void DecrementCoins();

    CannonArray* catalogue() const;

    int temporaryCoinCount = 0;
};

}  // namespace game
