// The profile: first-run defaults, the singleton slot and the class-level properties.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "profile/GameManager.h"

using namespace eng;
using game::GameManager;

namespace {

// Checks the profile rules by adding managers to a scene, stepping the engine once so their
// first-run work happens, and reading the outcome back. Results are read both through
// GameManager's class-level properties and through the raw preference keys. The two differ because
// a missing key reads 0, so a test that cares whether something was written asks hasKey as well.
// Each test starts from a reset engine and an empty profile, and no balance or ownership carries
// over.
class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        setPreferences(nullptr);  // a fresh in-memory profile
    }
    GameManager* addManager(const char* name = "GameManager") {
        return activeScene().createObject(name).addComponent<GameManager>();
    }
    void nextScene() { engine().loadSceneNow(std::make_unique<CodeScene>("Next", 1, nullptr)); }
};

TEST_F(Profile, FreshInstallGetsTheFirstRunDefaults) {
    EXPECT_EQ(GameManager::Buyable_0_Check(), 0);  // Fresh: everything reads 0
    addManager();
    engine().step(0.02f);
    auto& p = preferences();
    EXPECT_TRUE(p.hasKey("HasPlayedBefore"));
    // The stored marker is itself 0, so only the key's presence tells a played profile from a new
    // one.
    EXPECT_EQ(p.getInt("HasPlayedBefore"), 0);
    EXPECT_EQ(GameManager::CoinCount(), 0);
    EXPECT_EQ(GameManager::Buyable_0_Check(), 1);
    for (int n = 1; n < 64; ++n) {
        EXPECT_TRUE(p.hasKey("Buyable_" + std::to_string(n)));
        EXPECT_EQ(GameManager::BuyableCheck(n), 0);
    }
    EXPECT_FALSE(p.hasKey("Cannon Index"));
    EXPECT_EQ(GameManager::CANNON_INDEX_CHECK(), 0);
}

TEST_F(Profile, ExistingProfileIsNeverRepaired) {
    auto& p = preferences();
    // A marker of 7 instead of the usual 0 shows that its value is not looked at. With the key
    // there, the step writes no defaults, even though the balance and "Buyable_0" are missing.
    p.setInt("HasPlayedBefore", 7);
    p.setInt("Buyable_42", 1);
    p.setInt("Cannon Index", 42);
    addManager();
    engine().step(0.02f);
    EXPECT_FALSE(p.hasKey("CoinCount"));  // removed balance reads 0 and is not rewritten
    EXPECT_EQ(GameManager::CoinCount(), 0);
    EXPECT_EQ(GameManager::Buyable_42_Check(), 1);
    EXPECT_EQ(GameManager::CANNON_INDEX_CHECK(), 42);
    EXPECT_FALSE(p.hasKey("Buyable_0"));
}

TEST_F(Profile, SecondManagerInTheSameSceneRemovesItsObject) {
    auto* first = addManager("First");
    auto& second = activeScene().createObject("Second");
    second.addComponent<GameManager>();
    // Taken before the step because the step destroys the object; the plain reference `second`
    // must not be used after it.
    Ref<SceneObject> secondRef = second.ref();
    engine().step(0.02f);
    EXPECT_FALSE(secondRef.present());
    EXPECT_EQ(GameManager::instance.get(), first);
}

TEST_F(Profile, ManagerOfTheNextSceneTakesTheSlot) {
    addManager();
    engine().step(0.02f);
    nextScene();
    EXPECT_FALSE(GameManager::instance.present());
    auto* next = addManager();
    // No step runs between adding the manager and this check: the slot is taken as soon as the
    // component is added.
    EXPECT_EQ(GameManager::instance.get(), next);
}

TEST_F(Profile, ResetDeletesEverythingUntilTheNextFirstRun) {
    auto* gm = addManager();
    engine().step(0.02f);
    GameManager::CoinCount(120);
    gm->ResetValues();
    EXPECT_EQ(GameManager::Buyable_0_Check(), 0);
    EXPECT_EQ(GameManager::CoinCount(), 0);
    engine().step(0.02f);  // the same instance does not run its first-run step again
    EXPECT_FALSE(preferences().hasKey("HasPlayedBefore"));
    nextScene();
    addManager();
    engine().step(0.02f);
    EXPECT_EQ(GameManager::Buyable_0_Check(), 1);
}

TEST_F(Profile, PropertiesWorkWithoutAnyManager) {
    preferences().setInt("CoinCount", 31);
    EXPECT_EQ(GameManager::CoinCount(), 31);
    GameManager::CoinCount(GameManager::CoinCount() + 50);
    EXPECT_EQ(preferences().getInt("CoinCount"), 81);  // written at once, no copy kept
}

TEST_F(Profile, CoinGrantsStopAtTheLargestBalanceInsteadOfOverflowing) {
    struct Case {
        int balance, amount, expected;
    } cases[] = {
        {0, 1, 1},
        {2147483646, 1, 2147483647},
        {2147483647, 1, 2147483647},      // the +1 button at the top
        {2147483600, 50, 2147483647},     // the +50 video near it
        {2147483647, 2147483647, 2147483647},
        {100, -30, 70},                   // a price
        {-2147483647 - 1, -1, -2147483647 - 1},
    };
    // Each row is tried on the bare sum and then on the stored balance. For example, 2147483600 +
    // 50 would be 2147483650, 3 above the largest int, so both give 2147483647. The last row is
    // the same stop at the lowest int.
    for (const Case& c : cases) {
        EXPECT_EQ(GameManager::saturatingCoinSum(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
        GameManager::CoinCount(c.balance);
        EXPECT_EQ(GameManager::addCoinsSaturating(c.amount), c.expected);
        EXPECT_EQ(preferences().getInt("CoinCount"), c.expected);  // written to the profile
    }
    // The property itself stays a plain read and write.
    GameManager::CoinCount(-5);
    EXPECT_EQ(GameManager::CoinCount(), -5);
}

}  // namespace
