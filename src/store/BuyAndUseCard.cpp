// Buying and equipping from a card.
#include "store/BuyAndUseCard.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "profile/GameManager.h"
#include "store/Cannon.h"
#include "store/CannonArray.h"
#include "store/CardPanel.h"
#include "store/StoreManager.h"

namespace game {

using namespace eng;

ENG_COMPONENT(BuyAndUseCard, eng::Component)

void BuyAndUseCard::reflect(Reflector<BuyAndUseCard>& r) {
    r.field("currentButton", &BuyAndUseCard::currentButton).op("CheckButtonInfo", &BuyAndUseCard::CheckButtonInfo);
}

void BuyAndUseCard::onCreate() {
    currentButton = Ref<Button>(object().getComponent<Button>());
    if (!currentButton) return;
    Ref<BuyAndUseCard> self(this);
    currentButton->addListener([self] {
        if (self) self->CheckButtonInfo();
    });
}

void BuyAndUseCard::CheckButtonInfo() {
    // 1. The card's cannon, by the name its card shows.
    CardPanel* card = object().getComponentInParent<CardPanel>();
    std::string name = card && card->cannonName ? card->cannonName->text : std::string();
    // 2. Exactly one of the 64 names; any other text ends the click.
    std::optional<int> number = CannonArray::cannonNumberOf(name);
    if (!number) return;
    const int n = *number;

    // The store reaches the catalogue through the profile's holder. Without it, or with a catalogue
    // shorter than the card's number, the click does nothing rather than act on a wrong cannon.
    StoreManager* store = StoreManager::instance.get();
    CannonArray* catalogue = GameManager::instance ? GameManager::instance->object().getComponent<CannonArray>() : nullptr;
    if (!store || !catalogue || n >= catalogue->count()) return;

    if (n == 0) {
        // 3. Cannon 0 is always owned: no ownership or price test.
        GameManager::CANNON_INDEX_CHECK(0);
    } else if (GameManager::BuyableCheck(n) != 0) {
        // 4. Owned: equip.
        GameManager::CANNON_INDEX_CHECK(n);
    } else {
        // 5. Not owned: the catalogue's price, not the card's text.
        const Cannon* cannon = catalogue->cannonAt(n);
        if (!cannon) return;
        const int price = cannon->cost;
        if (GameManager::CoinCount() < price) {
            if (store->notEnoughCoinsPanel) store->notEnoughCoinsPanel->setActive(true);
            return;
        }
        GameManager::BuyableCheck(n, 1);
        if (currentButton)
            if (Label* caption = currentButton->object().getComponentInChildren<Label>(true)) caption->setText("Use");
        GameManager::CoinCount(GameManager::CoinCount() - price);
        GameManager::CANNON_INDEX_CHECK(n);
        store->justBoughtCannon = true;
        store->timeBetweenDecrement = store->decrementTimeConstant / static_cast<float>(price);
    }
    // 6. Show it in the equipped panel.
    store->EquippedCannon(std::string(catalogue->nameAt(n)), catalogue->imageAt(n));
}

}  // namespace game
