// The in-level menu: what each step shows and hides, the revive with and without a video, and the
// scene changes (all at time scale 1, none inside the call).
#include <gtest/gtest.h>

#include "game/gameplay/LevelFixture.h"
#include "gameplay/SpikeController.h"

namespace gametest {
namespace {

// Loads a two-ball Level1 through the scene list, so the menu's operations end in real scene
// changes. Level2 is added right after Level1 and is where NextLevel is expected to land.
class InLevelMenu : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scenes().add("Menu", nullptr);
        scenes().add("Select", nullptr);
        addLevel("Level1", {.balls = 2});
        addLevel("Level2");
        // Empty scenes named apart from the real levels: each LevelLoad operation has its own
        // target, so landing on the wrong one shows in the scene's name.
        for (const char* n : {"L1", "L2", "L3", "L4", "L5"}) scenes().add(n, nullptr);
        ASSERT_TRUE(engine().loadSceneNow("Level1"));
        // Taken only after the load, since it refers to objects of the scene that is now active.
        L = currentLevel();
        L.menu->Level1 = "L1";
        L.menu->Level2 = "L2";
        L.menu->Level3 = "L3";
        L.menu->Level4 = "L4";
        L.menu->Level5 = "L5";
        // One frame runs before any test acts, so the "first frame" row can check its state
        // without stepping.
        steps(1);
    }
    // Calls an operation the way a button does, by its registered name.
    void press(const char* op) { ASSERT_TRUE(invoke(Binding{L.menu->ref(), op, {}})) << op; }
    Level L;
};

struct Shown {
    bool panel, pause, resume, ad;
    float timeScale;
    bool paused;
};

// The step name goes into every message, because one table drives many calls and a bare mismatch
// would not say which row failed.
void expectShown(const Level& L, const Shown& s, const char* step) {
    EXPECT_EQ(L.panel->activeSelf(), s.panel) << step;
    EXPECT_EQ(L.pauseButton->activeSelf(), s.pause) << step;
    EXPECT_EQ(L.resumeButton->activeSelf(), s.resume) << step;
    EXPECT_EQ(L.adButton->activeSelf(), s.ad) << step;
    EXPECT_EQ(timeScale(), s.timeScale) << step;
    EXPECT_EQ(MenuUSS::GameIsPaused, s.paused) << step;
}

// The rows form one sequence on a single level: each starts from the state the row before left, so
// their order matters. "ReviveAD, no video", for example, must still show the lost screen.
TEST_F(InLevelMenu, EachStepShowsAndHidesItsControls) {
    struct Row {
        const char* step;
        std::function<void()> act;
        Shown after;
    };
    // Building the table runs nothing; each lambda acts when the loop reaches its row.
    const Row rows[] = {
        {"first frame", [] {}, {false, true, true, false, 1.f, false}},
        {"Pause", [&] { press("Pause"); }, {true, false, true, false, 0.f, true}},
        {"UnPause", [&] { press("UnPause"); }, {false, true, true, false, 1.f, false}},
        {"level lost", [&] { L.gsm->OnGameOver(); }, {true, false, false, true, 0.f, false}},
        {"ReviveAD, no video",
         [&] {
             rewardedVideo().setMode(AdsMode::Never);
             press("ReviveAD");
         },
         {true, false, false, true, 0.f, false}},
        {"ReviveAD, video ready",
         [&] {
             rewardedVideo().setMode(AdsMode::Ready);
             press("ReviveAD");
         },
         {false, true, true, false, 1.f, false}},
        {"level won", [&] { L.gsm->OnGameWin(); }, {true, false, false, false, 0.f, false}},
        {"Restart", [&] { press("Restart"); }, {false, false, false, false, 1.f, false}},
    };
    // No frame runs between rows, so every change must be visible as soon as the call returns.
    // Restart comes last because a further frame would replace the scene that L refers to.
    for (const auto& row : rows) {
        row.act();
        expectShown(L, row.after, row.step);
    }
}

TEST_F(InLevelMenu, ReviveWithAVideoPutsTheAvatarBackAndPlayGoesOn) {
    // Away from where the avatar stands, so the move to the checkpoint can be seen. Velocity and
    // rotation are also set to non-default values, to show that the revive keeps both.
    L.holder->lastCheckpointPos3D = Vec3(3.f, 2.f, 1.f);
    L.body->setVelocity(Vec3(1.f, 0.f, 0.f));
    const Quat turned = eulerDeg(Vec3(0.f, 30.f, 0.f));
    L.avatar->setRotation(turned);
    triggerAt("Spike", L.avatar->position()).addComponent<SpikeController>();
    steps(2);
    ASSERT_TRUE(L.gsm->gameOver());
    // Read while the level is over, as the mark the timer must pass once play goes on.
    const float timer = L.gsm->gameTimer();

    press("ReviveAD");
    // At once, before the video has ended.
    EXPECT_EQ(L.avatar->position(), Vec3(3.f, 2.f, 1.f));
    EXPECT_TRUE(approxEqual(L.avatar->rotation(), turned));
    EXPECT_EQ(L.body->velocity(), Vec3(1.f, 0.f, 0.f));
    EXPECT_EQ(timeScale(), 1.f);
    ASSERT_EQ(rewardedVideo().requests().size(), 1u);
    EXPECT_EQ(rewardedVideo().requests()[0].placement, "rewardedVideo");
    EXPECT_TRUE(rewardedVideo().requests()[0].shown);

    // Back to play: the timer runs, balls count and the score text shows again.
    L.gsm->OnCollectBall();
    steps(10);
    EXPECT_FALSE(L.gsm->gameOver());
    EXPECT_GT(L.gsm->gameTimer(), timer);
    EXPECT_EQ(L.gsm->collectedBalls(), 1);
    EXPECT_TRUE(L.scoreText->visible());
    EXPECT_FALSE(L.gameOverText->visible());
    // Two balls in the level and one collected give 1/2; the ball leaves the score at 0.
    EXPECT_EQ(L.scoreText->text, "Score: 0\nBalls: 1/2");
}

TEST_F(InLevelMenu, SpikeAfterAReviveEndsTheLevelAgain) {
    L.gsm->OnGameOver();
    // No video mode is set here, so the revive relies on the starting mode having a video ready.
    press("ReviveAD");
    // Placed after the revive, because that moves the avatar to its checkpoint; a spike at the
    // earlier position could miss it.
    triggerAt("Spike", L.avatar->position()).addComponent<SpikeController>();
    steps(2);
    expectShown(L, {true, false, false, true, 0.f, false}, "second end");
}

TEST_F(InLevelMenu, ReviveWithoutAVideoChangesNothing) {
    rewardedVideo().setMode(AdsMode::Never);
    L.holder->lastCheckpointPos3D = Vec3(3.f, 2.f, 1.f);
    // Differs from the checkpoint, so an unwanted move would show.
    L.avatar->setPosition(Vec3(-4.f, 0.f, 0.f));
    L.gsm->OnGameOver();
    press("ReviveAD");
    EXPECT_EQ(L.avatar->position(), Vec3(-4.f, 0.f, 0.f));
    EXPECT_TRUE(rewardedVideo().requests().empty());
    // Extra frames would reveal a revive that only takes effect later.
    steps(3);
    EXPECT_TRUE(L.gsm->gameOver());
    EXPECT_TRUE(L.gameOverText->visible());
}

struct LoadCase {
    const char* op;
    const char* lands;
};

TEST_F(InLevelMenu, SceneChangesRunAtTimeScaleOneFromTheNextFrame) {
    const LoadCase cases[] = {
        {"MenuTo", "Menu"},       {"LevelSelectionTo", "Select"}, {"LevelLoad1", "L1"}, {"LevelLoad2", "L2"},
        {"LevelLoad3", "L3"},     {"LevelLoad4", "L4"},           {"LevelLoad5", "L5"}, {"Restart", "Level1"},
    };
    for (const auto& c : cases) {
        // The case before left Level1, so each one rebuilds the whole fixture and gets a fresh L.
        SetUp();
        // Pausing first sets the time scale to 0, so the 1 expected below must come from the
        // operation itself.
        press("Pause");
        press(c.op);
        EXPECT_EQ(timeScale(), 1.f) << c.op;
        EXPECT_EQ(activeScene().name(), "Level1") << c.op;  // not inside the call
        steps(1);
        EXPECT_EQ(activeScene().name(), c.lands) << c.op;
        EXPECT_EQ(timeScale(), 1.f) << c.op;
        EXPECT_TRUE(MenuUSS::GameIsPaused) << c.op;  // only UnPause clears it
    }
}

TEST_F(InLevelMenu, NextLevelLoadsWhileTheLevelRunsOn) {
    L.gsm->OnGameWin();
    press("NextLevel");
    EXPECT_EQ(timeScale(), 1.f);
    // The name alone could not tell this level from a reloaded copy; the reference shows that the
    // same manager is still alive.
    Ref<GameSceneManager> running(L.gsm);
    steps(1);
    EXPECT_EQ(activeScene().name(), "Level1");  // runs on until the new scene is ready
    EXPECT_TRUE(running.present());
    // With the frame already run, the load gets asyncLoadFrames + 1 frames in all.
    for (int i = 0; i < engine().asyncLoadFrames; ++i) steps(1);
    EXPECT_EQ(activeScene().name(), "Level2");
}

TEST_F(InLevelMenu, QuitAsksTheEngineToStop) {
    press("Quit");
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace gametest
