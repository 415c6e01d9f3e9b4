// Coins and the combo: worth 1, 2, 3, 5, 5 inside one 3-second window of game time, the bonus label,
// who may take a coin, and the dust cloud left behind.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "game/gameplay/LevelFixture.h"
#include "gameplay/CoinCollectable.h"

namespace gametest {
namespace {

class Combo : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        L = level();
        steps(1);
    }
    // A coin where `at` is; it is taken on the next frame by whatever overlaps it there.
    CoinCollectable* coinAt(Vec3 at) {
        SceneObject& o = triggerAt("Coin", at, 0.3f);
        return o.addComponent<CoinCollectable>();
    }
    void takeCoin() {
        coinAt(L.avatar->position());
        steps(1);
    }
    bool windowOpen() const { return L.player->megaScore != 0.f && L.bonusText->visible(); }
    Level L;
};

TEST_F(Combo, FiveCoinsInOneWindowAreWorthSixteen) {
    const float totals[] = {1.f, 3.f, 6.f, 11.f, 16.f};
    const char* texts[] = {"+1 ", "+2 ", "+3 ", "+5 ", "+5 "};
    for (int i = 0; i < 5; ++i) {
        takeCoin();
        EXPECT_EQ(L.gsm->scoreMultiplier, totals[i]) << "coin " << i + 1;
        EXPECT_EQ(L.bonusText->text, texts[i]) << "coin " << i + 1;
        EXPECT_TRUE(L.bonusText->visible());
    }
    EXPECT_EQ(L.player->megaScore, 3.f);
    EXPECT_EQ(L.player->score, 5.f);
    EXPECT_EQ(activeScene().findAll<CoinCollectable>().size(), 0u);  // every coin removed itself
    // A frame later the heads-up text carries the sum.
    steps(1);
    EXPECT_EQ(L.scoreText->text, "Score: 16\nBalls: 0/0");
}

TEST_F(Combo, WindowClosesThreeSecondsAfterItsFirstCoin) {
    takeCoin();
    steps(50);
    takeCoin();  // later coins do not lengthen the window
    steps(90);   // 2.82 s since the first coin
    EXPECT_TRUE(windowOpen());
    steps(10);   // 3.02 s
    EXPECT_FALSE(windowOpen());
    EXPECT_FALSE(L.bonusText->visible());
    EXPECT_EQ(L.player->score, 1.f);
    EXPECT_EQ(L.bonusText->text, "+2 ");  // hiding keeps the last text
    // The next coin is worth 1 and opens a new window.
    const float before = L.gsm->scoreMultiplier;
    takeCoin();
    EXPECT_EQ(L.gsm->scoreMultiplier, before + 1.f);
    EXPECT_TRUE(windowOpen());
}

TEST_F(Combo, PauseHoldsTheWindowOpen) {
    takeCoin();
    steps(50);  // 1 s of the window
    L.menu->Pause();
    steps(500);  // 10 s of real frames at time scale 0
    EXPECT_TRUE(windowOpen());
    L.menu->UnPause();
    steps(95);  // 2.9 s of game time in all
    EXPECT_TRUE(windowOpen());
    steps(10);
    EXPECT_FALSE(windowOpen());
}

TEST_F(Combo, AddScoreIgnoresItsArgument) {
    const float args[] = {1.f, 100.f, 0.f, -7.5f};
    for (float arg : args) {
        L.player->megaScore = 0.f;
        L.player->score = 1.f;
        L.player->stopRoutine("MultiScoreThing");
        L.player->AddScore(arg);
        EXPECT_EQ(L.player->megaScore, 1.f) << arg;
        EXPECT_EQ(L.player->score, 2.f) << arg;
        EXPECT_EQ(L.bonusText->text, "+1 ") << arg;
    }
}

TEST_F(Combo, UnknownStepOnlyResetsTheWorth) {
    L.bonusText->setText("kept");
    L.player->megaScore = 1.5f;  // not a whole step: comparisons are exact
    L.player->score = 7.f;
    L.player->AddScore(1.f);
    EXPECT_EQ(L.player->megaScore, 1.5f);
    EXPECT_EQ(L.player->score, 1.f);
    EXPECT_EQ(L.bonusText->text, "kept");
    EXPECT_FALSE(L.bonusText->visible());  // no window was opened
}

struct TakerCase {
    const char* tag;
    bool takes;
};

TEST_F(Combo, OnlyTheAvatarOrTheOrbTakesACoin) {
    const TakerCase cases[] = {{"Enemy", false}, {"Untagged", false}, {"Orb", true}};
    float expected = 0.f;
    float worth = 1.f;
    for (const auto& c : cases) {
        SceneObject& taker = activeScene().createObject("Taker");
        taker.setTag(c.tag);
        taker.setPosition(Vec3(20.f, 0.f, 0.f));
        taker.addComponent<RigidBody>()->useGravity = false;
        taker.addComponent<SphereCollider>();
        auto* coin = coinAt(Vec3(20.f, 0.f, 0.f));
        Ref<SceneObject> coinObj = coin->object().ref();
        steps(3);
        EXPECT_EQ(coinObj.present(), !c.takes) << c.tag;
        if (c.takes) {
            expected += worth;
            worth = 2.f;
        }
        EXPECT_EQ(L.gsm->scoreMultiplier, expected) << c.tag;
        destroy(taker);
        if (coinObj) destroy(*coinObj);
        steps(1);
    }
    EXPECT_EQ(L.player->megaScore, 1.f);  // the orb's coin advanced the avatar's combo
}

TEST_F(Combo, TakenCoinLeavesItsDustCloud) {
    auto dust = std::make_shared<Template>("DustCloud");
    dust->createObject("Dust");
    const Vec3 at(0.1f, 0.2f, 0.f);
    auto* coin = coinAt(at);
    coin->dustCloud = dust;
    steps(1);
    SceneObject* cloud = findObject("Dust");
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(approxEqual(cloud->position(), at));
    EXPECT_TRUE(approxEqual(cloud->rotation(), eulerDeg(Vec3(0.f, 90.f, 90.f))));
}

}  // namespace
}  // namespace gametest
