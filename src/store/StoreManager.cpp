// The store screen: card building, the scrolling strip, the coin counter and the equipped panel.
#include "store/StoreManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/UiRect.h"
#include "profile/GameManager.h"
#include "store/Cannon.h"
#include "store/CannonArray.h"
#include "store/CardPanel.h"

namespace game {

using namespace eng;

// Builds the store screen once in onCreate; after that, onFrame and the repeating DecrementCoins
// call share temporaryCoinCount, the number on the counter. While justBoughtCannon is false the
// counter copies the balance every frame. While it is true the counter keeps its higher value and
// steps down by one until it meets the balance. The cards and the strip's width both come from the
// CannonArray beside the GameManager, so that object must exist before onCreate runs.
Ref<StoreManager> StoreManager::instance;
// The slot is a static and belongs to no scene, so emptying it needs a registered reset of its
// own.
static StaticResetRegistrar s_resetInstance([] { StoreManager::instance.reset(); });

ENG_COMPONENT(StoreManager, eng::Component)

void StoreManager::reflect(Reflector<StoreManager>& r) {
    // The op name "DecrementCoins" is the string onFrame schedules by, so the two must be renamed
    // together.
    r.field("cardPanelPrefabs", &StoreManager::cardPanelPrefabs)
        .field("coinCountText", &StoreManager::coinCountText)
        .field("notEnoughCoinsPanel", &StoreManager::notEnoughCoinsPanel)
        .field("justBoughtCannon", &StoreManager::justBoughtCannon)
        .field("decrementTimeConstant", &StoreManager::decrementTimeConstant)
        .field("timeBetweenDecrement", &StoreManager::timeBetweenDecrement)
        .field("scrollArea", &StoreManager::scrollArea)
        .field("equippedCannonPanel", &StoreManager::equippedCannonPanel)
        .field("varScrollLength", &StoreManager::varScrollLength)
        .field("varScrollTransformX", &StoreManager::varScrollTransformX)
        .field("varScrollTransformY", &StoreManager::varScrollTransformY)
        .op("CloseNECPanel", &StoreManager::CloseNECPanel)
        .op("DecrementCoins", &StoreManager::DecrementCoins)
        // After the GameManager that holds the catalogue has taken its slot.
        .createOrder(100);
}

// Looked up afresh on each call; null when no GameManager holds the slot or its object has no
// CannonArray, so callers check.
CannonArray* StoreManager::catalogue() const {
    return GameManager::instance ? GameManager::instance->object().getComponent<CannonArray>() : nullptr;
}

// The flag is a reflected field, so whatever the scene data gave it is overwritten here. Left true
// with the counter equal to the balance, it would start no run-down and coins earned later would
// not show.
void StoreManager::onCreate() {
    MakeInstance();
    MakeCardPanels();
    AddScrollAbilities();
    justBoughtCannon = false;
    temporaryCoinCount = GameManager::CoinCount();
}

void StoreManager::MakeInstance() {
    // A second store keeps its cards but not the slot.
    if (!instance || instance->object().isDestroyed()) instance = Ref<StoreManager>(this);
}

void StoreManager::MakeCardPanels() {
    CannonArray* cannons = catalogue();
    SceneObject* holder = findObject("Card Holder");
    if (!cannons || !holder || !cardPanelPrefabs) return;  // the scene data lacks a piece: no cards
    // Every card shows its picture at once: read them all together.
    std::vector<std::string> pictures;
    for (int i = 0; i < cannons->count(); ++i) pictures.push_back(cannons->imageAt(i).path);
    SpriteCache::get().preload(pictures);
    for (int i = 0; i < cannons->count(); ++i) {
        const std::string name(cannons->nameAt(i));
        SceneObject& card = instantiate(*cardPanelPrefabs);
        card.setName(name + " Panel");
        card.setParent(holder, true);
        card.setLocalScale(Vec3(0.85f));
        CardPanel* panel = card.getComponent<CardPanel>();
        if (!panel) continue;
        if (panel->cannonName) panel->cannonName->setText(name);
        if (panel->cannonImage) {
            panel->cannonImage->setSprite(cannons->imageAt(i));
            panel->cannonImage->setNativeSize();
            panel->cannonImage->object().setLocalScale(Vec3(0.3f));
        }
        if (panel->cannonPrice)
            if (const Cannon* cannon = cannons->cannonAt(i)) panel->cannonPrice->setText(numberToText(cannon->cost));
        // A name of its own, so a replay or a test can press this card's button.
        if (panel->buyAndUseButton) panel->buyAndUseButton->object().setName(name + " Button");
        Label* caption = panel->buyAndUseButton
                             ? panel->buyAndUseButton->object().getComponentInChildren<Label>(true)
                             : nullptr;
        if (!caption) continue;
        // "Buyable_0" is always owned; cannons 1..63 by their ownership key; any other name keeps
        // the template's caption.
        if (std::optional<int> n = CannonArray::cannonNumberOf(name))
            caption->setText(*n == 0 || GameManager::BuyableCheck(*n) != 0 ? "Use" : "Buy");
    }
}

void StoreManager::AddScrollAbilities() {
    if (!scrollArea) return;
    auto* scroll = scrollArea->addComponent<ScrollView>();
    scroll->vertical = false;
    scroll->horizontal = true;
    scroll->movementType = ScrollMovement::Elastic;
    SceneObject* holder = findObject("Card Holder");
    UiRect* strip = holder ? holder->getComponent<UiRect>() : nullptr;
    if (!strip) return;
    CannonArray* cannons = catalogue();
    const int count = cannons ? cannons->count() : 0;
    // The width follows the catalogue, not the cards built: at 300 per cannon, 10 cannons give
    // 3000. Without a catalogue it is 0.
    strip->setSizeDelta(Vec2(varScrollLength * static_cast<float>(count), 0.f));
    scroll->content = holder->ref();
    strip->setLocalPosition(Vec3(varScrollTransformX, varScrollTransformY, 0.f));
}

// With 100 shown and a purchase of 30, the flag keeps temporaryCoinCount at 100 while the balance
// reads 70, which starts the run-down. With the flag false the counter jumps to 70 in the same
// frame.
void StoreManager::onFrame() {
    const int balance = GameManager::CoinCount();
    if (!justBoughtCannon) temporaryCoinCount = balance;
    if (coinCountText) coinCountText->setText(numberToText(temporaryCoinCount));
    // Without the schedule check, each frame of a run-down would add another repeating call.
    if (temporaryCoinCount > balance && !isCallScheduled("DecrementCoins"))
        callRepeating("DecrementCoins", 0.f, timeBetweenDecrement);
}

void StoreManager::DecrementCoins() {
    --temporaryCoinCount;
    // The balance is read again at each step, so coins earned meanwhile end the run sooner.
    // Less-or-equal also stops it when the balance has risen past the counter; the next onFrame
    // then copies the balance.
    if (temporaryCoinCount <= GameManager::CoinCount()) {
        cancelAllCalls();
        justBoughtCannon = false;
    }
}

void StoreManager::EquippedCannon(std::string cannonName, SpriteAsset cannonImage) {
    if (equippedCannonPanel)
        if (Label* label = equippedCannonPanel->getComponentInChildren<Label>(true)) label->setText(std::move(cannonName));
    SceneObject* picture = findObject("cannonImage");
    // The lookup is by name alone, so the parent's name is checked to leave a picture of the same
    // name elsewhere untouched. The spelling must match the scene data.
    if (!picture || !picture->parent() || picture->parent()->name() != "Equiped Panel") return;
    if (Image* image = picture->getComponent<Image>()) image->setSprite(std::move(cannonImage));
}

void StoreManager::CloseNECPanel() {
    // Goes through the slot, so a second store that did not get it closes the holder's panel, not
    // its own.
    if (instance && instance->notEnoughCoinsPanel) instance->notEnoughCoinsPanel->setActive(false);
}

}  // namespace game
