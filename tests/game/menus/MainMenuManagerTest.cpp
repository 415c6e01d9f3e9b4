// The main menu: the balance on its label every frame, the two coin grants, and the level load.
#include <gtest/gtest.h>

#include "game/gameplay/LevelFixture.h"
#include "menus/MainMenuManager.h"
#include "profile/GameManager.h"

namespace gametest {
namespace {

class MainMenu : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SceneObject& o = activeScene().createObject("MainMenuManager");
        menu = o.addComponent<MainMenuManager>();
        coins = activeScene().createObject("CoinText").addComponent<Label>();
        menu->currentCoinText = Ref<Label>(coins);
    }
    MainMenuManager* menu = nullptr;
    Label* coins = nullptr;
};

TEST_F(MainMenu, LabelShowsTheBalanceOnTheNextFrame) {
    steps(1);
    EXPECT_EQ(coins->text, "0");
    menu->IncrementCoins();
    steps(1);
    EXPECT_EQ(coins->text, "1");
    GameManager::CoinCount(250);  // a purchase elsewhere, no call into the menu
    steps(1);
    EXPECT_EQ(coins->text, "250");
    EXPECT_EQ(GameManager::CoinCount(), 250);
}

struct VideoCase {
    AdsMode mode;
    bool shown;
};

TEST_F(MainMenu, VideoButtonGrantsFiftyInEveryCase) {
    const VideoCase cases[] = {{AdsMode::Ready, true}, {AdsMode::Never, false}};
    int expected = 7;
    GameManager::CoinCount(expected);
    for (const auto& c : cases) {
        rewardedVideo().resetToDefaults();
        rewardedVideo().setMode(c.mode);
        ASSERT_TRUE(invoke(Binding{menu->ref(), "IncrementCoinsByAd", {}}));
        expected += 50;
        EXPECT_EQ(GameManager::CoinCount(), expected) << c.shown;
        EXPECT_EQ(rewardedVideo().requests().size(), c.shown ? 1u : 0u);
    }
}

TEST_F(MainMenu, LevelButtonLoadsItsSceneByName) {
    scenes().add("Menu", nullptr);
    scenes().add("Select", nullptr);
    scenes().add("Level3", nullptr);
    ASSERT_TRUE(invoke(Binding{menu->ref(), "LoadLevelByName", std::string("Level3")}));
    EXPECT_NE(activeScene().name(), "Level3");  // replaces this scene at the end of the frame
    steps(1);
    EXPECT_EQ(activeScene().name(), "Level3");
    EXPECT_EQ(activeScene().buildIndex(), 2);
}

}  // namespace
}  // namespace gametest
