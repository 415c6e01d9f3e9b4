// Card building: names, captions by ownership, prices, pictures and scales; the strip and its
// scroll view; the singleton slot with a second store.
#include "StoreFixture.h"

namespace storetest {
namespace {

using Cards = StoreScene;

TEST_F(Cards, FreshProfileShowsUseOnCannonZeroOnlyAndEveryCardInOrder) {
    firstRun();
    open(pricedCatalogue(64));
    ASSERT_EQ(holder().childCount(), 64);
    for (int n = 0; n < 64; ++n) {
        const std::string name = GameManager::ownershipKey(n);
        SceneObject* c = holder().child(n);
        EXPECT_EQ(c->name(), name + " Panel");
        EXPECT_EQ(c->localScale(), Vec3(0.85f));
        CardPanel& p = *c->getComponent<CardPanel>();
        EXPECT_EQ(p.cannonName->text, name);
        EXPECT_EQ(p.cannonPrice->text, std::to_string(10 * n));
        EXPECT_EQ(caption(name), n == 0 ? "Use" : "Buy") << name;
        EXPECT_EQ(p.cannonImage->sprite.path, "cannons/" + name + ".png");
        // Native size of the picture, then scaled to 0.3.
        EXPECT_EQ(p.cannonImage->object().getComponent<UiRect>()->size(), p.cannonImage->spriteSize());
        EXPECT_GT(p.cannonImage->spriteSize().x, 0.f);
        EXPECT_EQ(p.cannonImage->object().localScale(), Vec3(0.3f));
    }
}

TEST_F(Cards, CaptionsFollowOwnershipAndCannonZeroIsAlwaysUse) {
    // After a profile reset every key reads 0, "Buyable_0" included; cannons 3 and 40 are owned.
    preferences().setInt("Buyable_3", 1);
    preferences().setInt("Buyable_40", 7);  // any non-zero value is owned
    open(pricedCatalogue(64));
    for (int n = 0; n < 64; ++n) {
        const bool use = n == 0 || n == 3 || n == 40;
        EXPECT_EQ(caption(GameManager::ownershipKey(n)), use ? "Use" : "Buy") << n;
    }
}

TEST_F(Cards, PricesAreShownAsPlainDecimals) {
    open({{"Buyable_0", 0}, {"Buyable_1", 1500}, {"Buyable_2", 123456}});
    EXPECT_EQ(panel("Buyable_0").cannonPrice->text, "0");
    EXPECT_EQ(panel("Buyable_1").cannonPrice->text, "1500");
    EXPECT_EQ(panel("Buyable_2").cannonPrice->text, "123456");
}

TEST_F(Cards, ShortCatalogueAndForeignNames) {
    // One card per entry; a name outside the 64 keeps the template's caption and its click does nothing.
    open({{"Buyable_0", 0}, {"Gizmo", 5}, {"Buyable_07", 5}, {"Buyable_64", 5}});
    ASSERT_EQ(holder().childCount(), 4);
    const std::string templateCaption =
        shippedCard()->root().findChild("Buy Button/Caption")->getComponent<Label>()->text;
    GameManager::CoinCount(100);
    for (const char* name : {"Gizmo", "Buyable_07", "Buyable_64"}) {
        EXPECT_EQ(panel(name).cannonName->text, name);
        EXPECT_EQ(panel(name).cannonPrice->text, "5");
        EXPECT_EQ(caption(name), templateCaption) << name;
        click(name);
        EXPECT_EQ(GameManager::CoinCount(), 100) << name;
        EXPECT_EQ(equippedName(), "Tap Use to equip") << name;
    }
    EXPECT_FALSE(preferences().hasKey("Cannon Index"));
}

TEST_F(Cards, StripIsElasticHorizontalAndAsWideAsTheCatalogue) {
    open(pricedCatalogue(64));
    auto* scroll = findObject("Scroll Area")->getComponent<ScrollView>();
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->horizontal);
    EXPECT_FALSE(scroll->vertical);
    EXPECT_EQ(scroll->movementType, ScrollMovement::Elastic);
    EXPECT_EQ(scroll->content.get(), &holder());
    auto* strip = holder().getComponent<UiRect>();
    EXPECT_EQ(strip->sizeDelta, Vec2(19200.f, 0.f));
    EXPECT_EQ(holder().localPosition(), Vec3(553.f, 144.f, 0.f));
}

TEST_F(Cards, StripWidthIsPerCannonLengthTimesEntries) {
    open(pricedCatalogue(5));
    EXPECT_EQ(holder().getComponent<UiRect>()->sizeDelta, Vec2(1500.f, 0.f));
}

TEST_F(Cards, SecondStoreBuildsItsOwnCardsButTheFirstKeepsTheSlot) {
    open(pricedCatalogue(3), 2);
    EXPECT_EQ(holder().childCount(), 6);
    EXPECT_EQ(StoreManager::instance->object().name(), "Store Manager 0");
    EXPECT_TRUE(findObject("Store Manager 1"));
}

TEST_F(Cards, StoreIsCreatedAfterTheCatalogueWhateverTheSceneOrder) {
    // The fixture puts the stores before the GameManager; the cards are there all the same.
    open(pricedCatalogue(2));
    EXPECT_EQ(holder().childCount(), 2);
    EXPECT_TRUE(GameManager::instance);
}

}  // namespace
}  // namespace storetest
