// The level manager: ball count, heads-up and end texts, the timer, the camera follow, the level's
// end and the restart key, and the key count reset at each level start.
#include <gtest/gtest.h>

#include "game/gameplay/LevelFixture.h"
#include "gameplay/SpikeController.h"

namespace gametest {
namespace {

class LevelManager : public GameTest {};

TEST_F(LevelManager, ScoreTextShowsShownScoreAndBalls) {
    Level L = level({.balls = 6, .inactiveBalls = 2});
    steps(1);
    EXPECT_EQ(L.gsm->totalBalls(), 6);  // balls under an inactive parent are not counted
    L.gsm->scoreMultiplier = 12.f;
    for (int i = 0; i < 3; ++i) L.gsm->OnCollectBall();
    steps(1);
    EXPECT_EQ(L.scoreText->text, "Score: 12\nBalls: 3/6");
    EXPECT_TRUE(L.scoreText->visible());
    EXPECT_FALSE(L.gameOverText->visible());
    EXPECT_EQ(L.gsm->score(), 300);  // the tally, shown nowhere
}

TEST_F(LevelManager, WinTextGivesTheTimeOfPlay) {
    Level L = level();
    steps(381, 0.25f);  // quarter seconds sum exactly: 95.25 s
    L.gsm->OnGameWin();
    steps(3, 0.25f);    // time scale 0: the timer stands still
    EXPECT_EQ(L.gameOverText->text, "You win!\nTotal time:95.25");
    EXPECT_TRUE(L.gameOverText->visible());
    EXPECT_FALSE(L.scoreText->visible());
}

struct EndCase {
    const char* what;
    bool win;          // OnGameWin, else OnGameOver
    int delivered;     // of 2 balls
    const char* text;  // the end text
};

TEST_F(LevelManager, EndTextFollowsTheBallsNotTheCall) {
    const EndCase cases[] = {
        {"lost, balls missing", false, 1, "Score: 4\nBalls: 1/2"},
        {"lost, all balls in", false, 2, "You win!\nTotal time:1"},
        {"won, balls missing", true, 0, "Score: 4\nBalls: 0/2"},
        {"won, all balls in", true, 2, "You win!\nTotal time:1"},
    };
    for (const auto& c : cases) {
        resetAll();
        physics();
        Level L = level({.balls = 2});
        steps(4, 0.25f);  // 1 s of play, summed exactly
        L.gsm->scoreMultiplier = 4.f;
        for (int i = 0; i < c.delivered; ++i) L.gsm->OnCollectBall();
        c.win ? L.gsm->OnGameWin() : L.gsm->OnGameOver();
        EXPECT_EQ(timeScale(), 0.f) << c.what;
        EXPECT_TRUE(L.panel->activeSelf()) << c.what;
        EXPECT_FALSE(L.pauseButton->activeSelf()) << c.what;
        EXPECT_FALSE(L.resumeButton->activeSelf()) << c.what;
        EXPECT_EQ(L.adButton->activeSelf(), !c.win) << c.what;  // the revive offer after a loss only
        steps(2);
        EXPECT_EQ(L.gameOverText->text, c.text) << c.what;
        L.gsm->OnCollectBall();  // ended: no longer counted
        EXPECT_EQ(L.gsm->collectedBalls(), c.delivered) << c.what;
    }
}

TEST_F(LevelManager, SpikeEndsALevelWithoutBallsAsAWin) {
    Level L = level();
    steps(1);
    triggerAt("Spike", L.avatar->position()).addComponent<SpikeController>();
    steps(2);
    EXPECT_TRUE(L.gsm->gameOver());
    EXPECT_TRUE(L.adButton->activeSelf());
    EXPECT_EQ(L.gameOverText->text.rfind("You win!\nTotal time:", 0), 0u);
}

TEST_F(LevelManager, BallEnteringTheOrbTwiceCountsTwice) {
    Level L = level({.balls = 1, .orbAt = Vec3(5.f, 0.f, 0.f)});
    SceneObject& ball = *L.ballContainer->child(0);
    steps(1);
    for (int entry = 1; entry <= 2; ++entry) {
        ball.setPosition(Vec3(5.f, 0.f, 0.f));
        steps(2);
        EXPECT_EQ(L.gsm->collectedBalls(), entry);
        ball.setPosition(Vec3(5.f, 10.f, 0.f));
        steps(2);
    }
    // The avatar entering the orb is no delivery.
    L.avatar->setPosition(Vec3(5.f, 0.f, 0.f));
    steps(2);
    EXPECT_EQ(L.gsm->collectedBalls(), 2);
    L.gsm->OnGameWin();
    steps(1);
    EXPECT_EQ(L.gameOverText->text, "Score: 0\nBalls: 2/1");  // 2 ≠ 1: no win text
}

TEST_F(LevelManager, CameraCatchesUpTenthsPerSecond) {
    Level L = level();
    L.gsm->SpeedX = 0.05f;
    L.gsm->SpeedY = 3.f;
    L.gsm->SpeedZ = -8.f;
    const Vec3 target(0.05f, 3.f, -8.f);  // the avatar stays at the origin
    Vec3 c = L.camera->position();
    const Quat rot = L.camera->rotation();
    steps(1, 1.f / 60.f);
    const Vec3 expected = c + (target - c) * (10.f * (1.f / 60.f));
    EXPECT_NEAR(L.camera->position().x, expected.x, 1e-5f);
    EXPECT_NEAR(L.camera->position().y, expected.y, 1e-5f);
    EXPECT_NEAR(L.camera->position().z, expected.z, 1e-5f);
    L.camera->setPosition(Vec3(0.3f, 2.f, -10.f));  // 0.3 + (0.05 - 0.3) rounds off 0.05 in floats
    steps(1, 0.1f);  // ten frames a second or fewer: lands exactly on the target
    EXPECT_EQ(L.camera->position(), target);
    EXPECT_TRUE(approxEqual(L.camera->rotation(), rot));
}

TEST_F(LevelManager, EndedLevelFreezesCameraAndTimerButTakesTheRestartKey) {
    addLevel("Level1", {.balls = 1});
    ASSERT_TRUE(engine().loadSceneNow("Level1"));
    Level L = currentLevel();
    steps(10);
    L.gsm->OnGameOver();
    steps(1);
    const float timer = L.gsm->gameTimer();
    L.avatar->setPosition(Vec3(30.f, 0.f, 0.f));
    const Vec3 cam = findObject("Main Camera")->position();
    steps(5);
    EXPECT_EQ(findObject("Main Camera")->position(), cam);
    EXPECT_EQ(L.gsm->gameTimer(), timer);

    L.gsm->scoreMultiplier = 123.f;  // marks this manager (a new one may reuse its address)
    engine().input().pushKey(eng::Key::R, true);
    steps(1);  // the key goes down in this frame; the reload swaps at its end
    Level again = currentLevel();
    ASSERT_NE(again.gsm, nullptr);
    EXPECT_EQ(again.gsm->scoreMultiplier, 0.f);
    EXPECT_EQ(activeScene().name(), "Level1");
    steps(1);
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_FALSE(again.gsm->gameOver());
}

TEST_F(LevelManager, KeyCountStartsAtZeroInEveryLevel) {
    addLevel("Level1");
    addLevel("Level2");
    ASSERT_TRUE(engine().loadSceneNow("Level1"));
    steps(1);
    GameSceneManager::keyCount = 3;  // keys left over in the first level
    ASSERT_TRUE(engine().loadSceneNow("Level2"));
    steps(1);
    EXPECT_EQ(GameSceneManager::keyCount, 0);
}

TEST_F(LevelManager, RaisedEventsAfterTheManagerWentDoNothing) {
    Level L = level({.balls = 1});
    steps(1);
    destroy(L.gsm->object());
    steps(1);
    L.orb->OnCollect.raise();
    L.player->OnHitSpike.raise();
    EXPECT_EQ(timeScale(), 1.f);
}

}  // namespace
}  // namespace gametest
