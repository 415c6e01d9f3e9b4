// The buy-and-use button and the coin counter: buying, equipping, too dear, the run-down, and a
// purchase written to disk in one commit.
#include <cstdio>
#include <filesystem>

#include "StoreFixture.h"
#include "engine/prefs/PreferenceStore.h"

namespace storetest {
namespace {

// Drives the store through its cards' buttons and compares three things: the profile's keys, the
// equipped display and the coin counter. A click changes the balance and ownership at once, while
// the counter catches up over later frames through the scheduled "DecrementCoins" call, with
// justBoughtCannon set until it arrives. Tests of the click itself therefore check straight after
// it, and tests of the counter step the engine with a fixed frame time. The profile has to be
// filled before the store is opened.
class Purchase : public StoreScene {
protected:
    // Cannon 1 costs `price`; cannon 2 is already owned.
    void openWith(int balance, int price) {
        // The defaults come first because they write 0 to the balance and to "Buyable_2"; the
        // values set after them stay, since a played profile is not filled in again.
        firstRun();
        GameManager::CoinCount(balance);
        preferences().setInt("Buyable_2", 1);
        open({{"Buyable_0", 0}, {"Buyable_1", price}, {"Buyable_2", 30}});
        engine().step(kFrame);
    }
};

TEST_F(Purchase, BuyingWithEnoughOrTooFewCoins) {
    struct Case {
        int balance, price;
        bool bought;
    } cases[] = {{100, 100, true}, {99, 100, false}, {500, 100, true}, {0, 1, false}};
    // The rows sit on the edge of the price check: 100 coins pay a price of 100 and leave 0, while
    // 99 are refused and stay 99.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.balance << " coins, price " << c.price);
        // The framework calls SetUp once per test, not per row. Without this call, the cannon
        // bought in the first row would already be owned in the second, and the click would equip
        // it.
        SetUp();
        openWith(c.balance, c.price);
        click("Buyable_1");
        EXPECT_EQ(GameManager::Buyable_1_Check(), c.bought ? 1 : 0);
        EXPECT_EQ(GameManager::CoinCount(), c.bought ? c.balance - c.price : c.balance);
        EXPECT_EQ(caption("Buyable_1"), c.bought ? "Use" : "Buy");
        EXPECT_EQ(necPanelUp(), !c.bought);
        EXPECT_EQ(store().justBoughtCannon, c.bought);
        if (c.bought) {
            EXPECT_EQ(GameManager::CANNON_INDEX_CHECK(), 1);
            EXPECT_EQ(equippedName(), "Buyable_1");
            EXPECT_EQ(equippedSprite(), "cannons/Buyable_1.png");
        } else {
            // The index reads 0 when missing, the same as cannon zero equipped, so the key itself
            // is checked.
            EXPECT_FALSE(preferences().hasKey("Cannon Index"));
            EXPECT_EQ(equippedName(), "Tap Use to equip");
            EXPECT_EQ(equippedSprite(), "");
        }
    }
}

TEST_F(Purchase, EquippingAnOwnedCannonMovesNothingElse) {
    openWith(500, 100);
    click("Buyable_2");
    EXPECT_EQ(GameManager::CANNON_INDEX_CHECK(), 2);
    EXPECT_EQ(GameManager::CoinCount(), 500);
    EXPECT_FALSE(store().justBoughtCannon);
    // The interval is worked out only by a purchase, so it is still 0 after equipping.
    EXPECT_EQ(store().timeBetweenDecrement, 0.f);
    EXPECT_EQ(equippedName(), "Buyable_2");
    EXPECT_EQ(equippedSprite(), "cannons/Buyable_2.png");
    engine().runFrames(10, kFrame);
    EXPECT_EQ(counterText(), "500");
    EXPECT_FALSE(store().isCallScheduled("DecrementCoins"));
}

TEST_F(Purchase, CannonZeroIsEquippedNotBoughtEvenAfterAReset) {
    openWith(50, 100);
    GameManager::CANNON_INDEX_CHECK(2);
    preferences().deleteAll();  // the reset: "Buyable_0" reads 0 too
    // deleteAll took the balance with it, so it is put back to show that the click charges
    // nothing.
    GameManager::CoinCount(50);
    click("Buyable_0");
    EXPECT_EQ(GameManager::CANNON_INDEX_CHECK(), 0);
    // A purchase would have written this key; its absence shows that the click went down the equip
    // path.
    EXPECT_FALSE(preferences().hasKey("Buyable_0"));
    EXPECT_EQ(GameManager::CoinCount(), 50);
    EXPECT_EQ(equippedName(), "Buyable_0");
}

TEST_F(Purchase, PriceIsTheCatalogueOneNotTheCardText) {
    openWith(100, 100);
    // If the price were read from the card, the click would cost 1 and leave 99 coins instead of
    // 0.
    panel("Buyable_1").cannonPrice->setText("1");
    click("Buyable_1");
    EXPECT_EQ(GameManager::CoinCount(), 0);
}

TEST_F(Purchase, FreeCannonIsOwnedAndEquippedAndTheCounterIsHeld) {
    openWith(70, 0);
    click("Buyable_1");
    EXPECT_EQ(GameManager::Buyable_1_Check(), 1);
    EXPECT_EQ(GameManager::CANNON_INDEX_CHECK(), 1);
    EXPECT_EQ(GameManager::CoinCount(), 70);
    engine().runFrames(30, kFrame);
    // With a price of 0 the counter already shows the balance, so there is nothing to step down
    // and no call is scheduled.
    EXPECT_FALSE(store().isCallScheduled("DecrementCoins"));
    EXPECT_TRUE(store().justBoughtCannon);  // held until a later run-down ends
    EXPECT_EQ(counterText(), "70");
}

TEST_F(Purchase, StepIntervalSpreadsTheRunDownOverTheTimeConstant) {
    openWith(60, 50);
    click("Buyable_1");
    // One second divided by the price of 50 gives 0.02 s per coin; the balance of 60 plays no
    // part.
    EXPECT_FLOAT_EQ(store().timeBetweenDecrement, 0.02f);
}

TEST_F(Purchase, CounterRunsDownFrom500To400InStepsOfOneHundredthAndStopsThere) {
    openWith(500, 100);
    click("Buyable_1");
    // Frames of 0.01 s: one step each, the first in the purchase's own frame after it is drawn.
    std::vector<int> shown;
    for (int i = 0; i < 130; ++i) {
        engine().step(0.01f);
        shown.push_back(std::stoi(counterText()));
    }
    EXPECT_EQ(shown.front(), 500);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LE(shown[i - 1] - shown[i], 2) << i;  // never jumps (at most a rounding step's catch-up)
        EXPECT_GE(shown[i - 1], shown[i]) << i;
    }
    // Index 0 still shows 500 and each frame takes off about one coin, so 400 is expected near
    // index 100. If it were never shown, find would give 130 and fail the range.
    auto reached = std::find(shown.begin(), shown.end(), 400) - shown.begin();
    EXPECT_NEAR(static_cast<double>(reached), 100.0, 2.0);  // about decrementTimeConstant (1 s)
    EXPECT_EQ(shown.back(), 400);
    EXPECT_EQ(store().displayedCoinCount(), 400);
    EXPECT_FALSE(store().justBoughtCannon);
    EXPECT_FALSE(store().isCallScheduled("DecrementCoins"));
    // Following the balance again.
    GameManager::CoinCount(420);
    // Once the run-down has ended, the counter takes the balance directly: 400 becomes 420 in one
    // frame, without steps.
    engine().step(0.01f);
    EXPECT_EQ(counterText(), "420");
}

TEST_F(Purchase, SecondPurchaseDuringARunDownKeepsTheIntervalAndRunsToTheNewBalance) {
    firstRun();
    GameManager::CoinCount(500);
    open({{"Buyable_0", 0}, {"Buyable_1", 100}, {"Buyable_2", 50}});
    engine().step(0.01f);
    click("Buyable_1");
    // About 50 of the 100 steps have run by now, which leaves the counter near 450 when the second
    // purchase comes.
    engine().runFrames(50, 0.01f);
    const int midway = store().displayedCoinCount();
    EXPECT_GT(midway, 400);
    EXPECT_LT(midway, 500);
    click("Buyable_2");  // 400 → 350; the interval written (0.02) waits for the next schedule
    EXPECT_EQ(GameManager::CoinCount(), 350);
    int frames = 0;
    // The limit ends the loop if the flag never clears; about 100 frames are expected, from
    // roughly 450 down to 350. At the newly written 0.02 s per step it would take about twice as
    // many.
    while (store().justBoughtCannon && frames < 400) {
        engine().step(0.01f);
        ++frames;
    }
    EXPECT_EQ(store().displayedCoinCount(), 350);
    // midway - 350 more steps, still 0.01 s apart.
    EXPECT_NEAR(frames, midway - 350, 3);
}

TEST_F(Purchase, ClosingTheNotEnoughCoinsPanel) {
    openWith(10, 100);
    store().CloseNECPanel();
    EXPECT_FALSE(necPanelUp());  // already closed: stays closed
    click("Buyable_1");
    EXPECT_TRUE(necPanelUp());
    store().CloseNECPanel();
    EXPECT_FALSE(necPanelUp());
}

TEST_F(Purchase, EquippedPictureChangesOnlyUnderTheEquipedPanel) {
    openWith(100, 10);
    // Another object named "cannonImage" elsewhere: found first, so no picture changes.
    findObject("cannonImage")->setName("Equipped Picture");
    // This object has an Image but does not sit under the panel, so both picture paths must stay
    // empty while the equipped name still changes.
    SceneObject& stray = activeScene().createObject("cannonImage");
    stray.addComponent<Image>();
    click("Buyable_2");
    EXPECT_EQ(equippedName(), "Buyable_2");
    EXPECT_EQ(stray.getComponent<Image>()->sprite.path, "");
    EXPECT_EQ(findObject("Equipped Picture")->getComponent<Image>()->sprite.path, "");
}

TEST_F(Purchase, OwnershipAndPaymentReachTheDiskInOneCommit) {
    const std::string path = (std::filesystem::temp_directory_path() / "store-purchase.sqlite").string();
    // A file left by an interrupted run would bring its old purchases into this one.
    std::filesystem::remove(path);
    auto file = std::make_unique<PreferenceStore>();
    ASSERT_TRUE(file->open(path, nullptr));
    // The file has to be in place before openWith, so that the starting profile and the click are
    // both written to it.
    setPreferences(std::move(file));
    openWith(100, 40);
    // Puts the starting state on disk, so the first read below finds 100 coins rather than a
    // missing key.
    preferences().commit();
    click("Buyable_1");
    // Opens a second store on the same file each time, so it sees what has been committed and not
    // what the game's own store still holds back.
    auto onDisk = [&] {
        PreferenceStore reader;
        EXPECT_TRUE(reader.open(path, nullptr));
        return std::vector<int>{reader.getInt("Buyable_1"), reader.getInt("CoinCount"), reader.getInt("Cannon Index")};
    };
    EXPECT_EQ(onDisk(), (std::vector<int>{0, 100, 0}));  // nothing of the click before the frame's commit
    preferences().commit();
    // Ownership, the balance of 100 - 40 = 60 and the equipped index all appear together after
    // this one commit.
    EXPECT_EQ(onDisk(), (std::vector<int>{1, 60, 1}));
    preferences().close();
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace storetest
