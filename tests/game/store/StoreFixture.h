// A store built in code: a catalogue of cannons with chosen prices, the shipped card template, the
// strip, the counter, the equipped panel and the not-enough-coins panel, on a fresh in-memory profile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetLibrary.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRect.h"
#include "profile/GameManager.h"
#include "store/BuyAndUseCard.h"
#include "store/Cannon.h"
#include "store/CannonArray.h"
#include "store/CardPanel.h"
#include "store/StoreManager.h"

namespace storetest {

using namespace eng;
using namespace game;

inline constexpr float kFrame = 1.f / 60.f;

// A cannon template of the given name and price (a bare root with its Cannon).
inline TemplateRef cannonTemplate(const std::string& name, int cost) {
    auto t = std::make_shared<Template>(name);
    SceneObject& root = t->createObject(name);
    root.setPosition({2.f, 1.f, 3.f});
    root.addComponent<Cannon>()->cost = cost;
    return t;
}

// The shipped card template (read once per test program).
inline TemplateRef shippedCard() {
    static AssetLibrary assets(GAME_ASSETS_DIR);
    std::string error;
    TemplateRef t = assets.loadTemplate("StoreCard", error);
    EXPECT_TRUE(t) << error;
    return t;
}

struct CatalogueEntry {
    std::string name;
    int cost;
};

// Entries "Buyable_0" ... "Buyable_{n-1}" priced 10 × N.
inline std::vector<CatalogueEntry> pricedCatalogue(int n) {
    std::vector<CatalogueEntry> out;
    for (int i = 0; i < n; ++i) out.push_back({GameManager::ownershipKey(i), 10 * i});
    return out;
}

class StoreScene : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        setPreferences(nullptr);  // a fresh in-memory profile
    }

    // The first-run defaults, as the main menu's GameManager writes them.
    void firstRun() {
        preferences().setInt("HasPlayedBefore", 0);
        preferences().setInt("CoinCount", 0);
        preferences().setInt("Buyable_0", 1);
        for (int n = 1; n < 64; ++n) preferences().setInt(GameManager::ownershipKey(n), 0);
    }

    // Builds the store scene; `stores` StoreManagers, created after the GameManager whatever their
    // place in the scene (they come first here on purpose).
    void open(std::vector<CatalogueEntry> entries, int stores = 1) {
        catalogue = std::move(entries);
        engine().loadSceneNow(std::make_unique<CodeScene>("Store", -1, [this, stores](Scene& s) { fill(s, stores); }));
    }

    void fill(Scene& s, int stores) {
        SceneObject& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& counter = s.createObject("Coin Text", &canvas);
        auto* counterLabel = counter.addComponent<Label>();
        SceneObject& area = s.createObject("Scroll Area", &canvas);
        area.addComponent<UiRect>()->sizeDelta = {1280.f, 430.f};
        SceneObject& holder = s.createObject("Card Holder", &area);
        auto* holderRect = holder.addComponent<UiRect>();
        holderRect->pivot = {0.f, 0.5f};
        holder.addComponent<HorizontalLayout>()->fitContentWidth = false;
        SceneObject& equipped = s.createObject("Equiped Panel", &canvas);
        equipped.addComponent<UiRect>();
        s.createObject("Equipped Name", &equipped).addComponent<Label>()->text = "Tap Use to equip";
        s.createObject("cannonImage", &equipped).addComponent<Image>();
        SceneObject& nec = s.createObject("Not Enough Coins Panel", &canvas);
        nec.addComponent<UiRect>();
        nec.setActive(false);

        for (int i = 0; i < stores; ++i) {
            auto* sm = s.createObject("Store Manager " + std::to_string(i)).addComponent<StoreManager>();
            sm->cardPanelPrefabs = shippedCard();
            sm->coinCountText = Ref<Label>(counterLabel);
            sm->notEnoughCoinsPanel = nec.ref();
            sm->scrollArea = area.ref();
            sm->equippedCannonPanel = equipped.ref();
        }
        SceneObject& gm = s.createObject("Game Manager");
        gm.addComponent<GameManager>();
        auto* array = gm.addComponent<CannonArray>();
        for (size_t i = 0; i < catalogue.size(); ++i) {
            array->cannonPrefabs.push_back(cannonTemplate(catalogue[i].name, catalogue[i].cost));
            array->cannonImages.push_back(SpriteAsset{"cannons/Buyable_" + std::to_string(i % 64) + ".png"});
        }
    }

    StoreManager& store() { return *StoreManager::instance; }
    SceneObject& holder() { return *findObject("Card Holder"); }
    SceneObject& card(const std::string& cannon) {
        SceneObject* c = findObject(cannon + " Panel");
        EXPECT_TRUE(c) << cannon;
        return *c;
    }
    CardPanel& panel(const std::string& cannon) { return *card(cannon).getComponent<CardPanel>(); }
    std::string caption(const std::string& cannon) {
        return panel(cannon).buyAndUseButton->object().getComponentInChildren<Label>(true)->text;
    }
    void click(const std::string& cannon) {
        panel(cannon).buyAndUseButton->click();  // what a tap does: bound operations, then listeners
    }
    std::string counterText() { return findObject("Coin Text")->getComponent<Label>()->text; }
    bool necPanelUp() { return store().notEnoughCoinsPanel->activeSelf(); }
    std::string equippedName() { return findObject("Equipped Name")->getComponent<Label>()->text; }
    std::string equippedSprite() { return findObject("cannonImage")->getComponent<Image>()->sprite.path; }

    std::vector<CatalogueEntry> catalogue;
};

}  // namespace storetest
