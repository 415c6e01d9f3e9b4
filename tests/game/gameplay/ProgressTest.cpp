// Progress through the levels (unlocking, stars, best times, the coins a win pays), the end of a level
// when the avatar leaves the world, death reasons, notices and first-time hints, and where a level
// chosen from the selection starts.
#include <gtest/gtest.h>

#include <climits>

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/gameplay/LevelFixture.h"
#include "gameplay/Door.h"
#include "gameplay/FirstTimeHint.h"
#include "gameplay/LevelProgress.h"
#include "menus/LevelButton.h"
#include "menus/LevelSelectManager.h"
#include "menus/MainMenuManager.h"
#include "profile/GameManager.h"

namespace gametest {
namespace {

namespace LP = game::LevelProgress;

// Each test runs on three playable levels, A, B and C, beside two empty scenes for the menu and
// the selection. Every level's checkpoint holder is given (0, 1, 0), the position the tests below
// read as a level's own beginning.
class Progress : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scenes().add("Menu", nullptr);
        scenes().add("Select", nullptr);
        for (const char* name : {"A", "B", "C"}) addLevel(name, {.holderCheckpoint3D = Vec3(0.f, 1.f, 0.f)});
    }
    // The level's extra labels, as the level data wires them.
    struct Extra {
        Label* reason;
        Label* notice;
        Label* progress;
    };
    // The labels are created in the scene that is active at the call, so it has to follow start(),
    // and each newly started level needs its own set.
    Extra labels(Level& L) {
        Scene& s = activeScene();
        Extra e{s.createObject("Reason").addComponent<Label>(), s.createObject("Notice").addComponent<Label>(),
                s.createObject("Progress").addComponent<Label>()};
        L.gsm->deathReasonText = Ref<Label>(e.reason);
        L.gsm->noticeText = Ref<Label>(e.notice);
        L.gsm->progressText = Ref<Label>(e.progress);
        for (Label* l : {e.reason, e.notice, e.progress}) l->setEnabled(false);  // as the first frame leaves them
        return e;
    }
    // Loads the level at once and runs one frame before fetching the handles. EXPECT is used
    // because a gtest ASSERT cannot return from a function that yields a value.
    Level start(const char* name) {
        EXPECT_TRUE(engine().loadSceneNow(name));
        steps(1);
        return currentLevel();
    }
};

TEST_F(Progress, LevelsUnlockInOrderAndContinueFindsTheFirstUnwon) {
    auto order = LP::playingOrder();
    ASSERT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    // Writes one digit per level, so "110" means that A and B are open and C is shut.
    auto unlocked = [&] {
        std::string s;
        for (size_t i = 0; i < order.size(); ++i) s += LP::isUnlocked(order, i) ? "1" : "0";
        return s;
    };
    EXPECT_EQ(unlocked(), "100");
    EXPECT_EQ(LP::firstUnfinished(order), "A");
    // The arguments are seconds, whether the run began at the start, score, par time and par
    // score. Zero pars leave the win itself as the only thing that counts here.
    LP::recordWin("A", 30.f, true, 0.f, 0.f, 0.f);
    EXPECT_EQ(unlocked(), "110");
    EXPECT_EQ(LP::firstUnfinished(order), "B");
    LP::recordWin("B", 30.f, true, 0.f, 0.f, 0.f);
    LP::recordWin("C", 30.f, true, 0.f, 0.f, 0.f);
    EXPECT_EQ(LP::firstUnfinished(order), "C");  // everything won: the last level
    // Index 3 is one past the last level: it reads as locked although everything before it is won.
    EXPECT_FALSE(LP::isUnlocked(order, 3));
}

TEST_F(Progress, BestTimeKeepsTheFastestWinFromTheStart) {
    struct Case {
        float seconds;
        bool fromStart;
        bool newBest;
        float best;
    };
    // The rows build on each other, because every win is recorded for the same level. After 40 s
    // is stored, 45.5 s and the 12 s checkpoint run leave it alone, and only 38.25 s replaces it.
    const Case cases[] = {
        {40.f, true, true, 40.f},     // the first win
        {45.5f, true, false, 40.f},   // slower: kept
        {12.f, false, false, 40.f},   // from a checkpoint: not a time from the start
        {38.25f, true, true, 38.25f}, // faster: replaces
    };
    for (const Case& c : cases) {
        WinResult r = LP::recordWin("A", c.seconds, c.fromStart, 0.f, 0.f, 0.f);
        EXPECT_EQ(r.newBest, c.newBest) << c.seconds;
        EXPECT_FLOAT_EQ(LP::bestTime("A"), c.best) << c.seconds;
    }
    EXPECT_LT(LP::bestTime("B"), 0.f);  // never won
}

// A win is worth one star, a run from the start within the par time adds one, and reaching the par
// score adds one. Both limits are inclusive: 30 s against a par of 30 earns the time star, and a
// score of 20 against 20 earns the score star.
TEST_F(Progress, StarsForTimeAndCoinsAndTheHighestStays) {
    struct Case {
        float seconds;
        bool fromStart;
        float score;
        int stars;
    };
    // par time 30 s, par score 20
    const Case cases[] = {
        {50.f, true, 5.f, 1}, {30.f, true, 5.f, 2}, {50.f, true, 20.f, 2}, {29.f, true, 25.f, 3},
        {10.f, false, 25.f, 2},  // a run from a checkpoint earns no time star
    };
    for (const Case& c : cases) EXPECT_EQ(LP::starsFor(c.seconds, c.fromStart, c.score, 30.f, 20.f), c.stars);
    EXPECT_EQ(LP::starsFor(1.f, true, 1000.f, 0.f, 0.f), 1);  // no pars set: a win is one star
    LP::recordWin("A", 29.f, true, 25.f, 30.f, 20.f);
    // On its own this win is worth one star, 50 s being over par and 0 under the par score, yet
    // the three stars of the win before must remain.
    LP::recordWin("A", 50.f, true, 0.f, 30.f, 20.f);
    EXPECT_EQ(LP::stars("A"), 3);
    EXPECT_EQ(LP::starText(2), "\xE2\x98\x85\xE2\x98\x85\xE2\x98\x86");
}

TEST_F(Progress, TimesReadAsMinutesSecondsAndTenths) {
    EXPECT_EQ(LP::formatTime(0.f), "0:00.0");
    EXPECT_EQ(LP::formatTime(65.25f), "1:05.3");
    EXPECT_EQ(LP::formatTime(59.96f), "1:00.0");
    EXPECT_EQ(LP::formatTime(-3.f), "0:00.0");
}

TEST_F(Progress, AWonLevelPaysItsScoreOncePerStartAndSaturates) {
    Level L = start("A");
    Extra e = labels(L);
    GameManager::CoinCount(100);
    L.gsm->scoreMultiplier = 16.f;
    L.gsm->OnGameWin();  // no balls in this level: a win
    steps(3);
    // A second win call in the same start must not pay again: the balance goes from 100 to 116,
    // not to 132.
    L.gsm->OnGameWin();
    steps(3);
    EXPECT_EQ(GameManager::CoinCount(), 116);
    EXPECT_EQ(LP::stars("A"), 1);
    EXPECT_TRUE(e.progress->enabled());
    EXPECT_NE(e.progress->text.find("New best!"), std::string::npos) << e.progress->text;
    EXPECT_NE(e.progress->text.find("+16 coins"), std::string::npos) << e.progress->text;

    // The next start of the level pays again; the balance stops at the largest value.
    GameManager::CoinCount(INT_MAX - 5);
    Level again = start("A");
    again.gsm->scoreMultiplier = 16.f;
    again.gsm->OnGameWin();
    steps(2);
    // INT_MAX - 5 plus 16 would pass the limit by 11, and signed overflow is undefined in C++, so
    // the sum has to be clamped.
    EXPECT_EQ(GameManager::CoinCount(), INT_MAX);
    // The lower end is clamped too: the true sum lies nine below INT_MIN.
    EXPECT_EQ(LP::saturatingAdd(INT_MIN + 1, -10), INT_MIN);
}

// The score of 30 would show up in the balance if a loss paid, so the unchanged 7 proves that it
// doesn't. Zero stars mark a level that has not been won.
TEST_F(Progress, ALostLevelPaysNothing) {
    addLevel("D", {.balls = 1});
    Level M = start("D");
    GameManager::CoinCount(7);
    M.gsm->scoreMultiplier = 30.f;
    M.gsm->OnGameOver();
    steps(2);
    EXPECT_EQ(GameManager::CoinCount(), 7);
    EXPECT_EQ(LP::stars("D"), 0);
}

TEST_F(Progress, LeavingTheWorldEndsTheLevelLikeASpike) {
    struct Case {
        const char* what;
        Vec3 at;
    };
    // The first three positions lie one unit outside the box set below. The last has a NaN
    // coordinate, for which every ordered comparison is false, so a test that only asks whether x
    // is below the minimum or above the maximum would miss it.
    const Case cases[] = {{"below", Vec3(0.f, -31.f, 0.f)},
                          {"above", Vec3(0.f, 61.f, 0.f)},
                          {"beyond the end", Vec3(401.f, 0.f, 0.f)},
                          {"not a number", Vec3(std::nanf(""), 0.f, 0.f)}};
    for (const Case& c : cases) {
        // The fixture is set up again for every case, since the case before it ended its level and
        // left the time scale at 0.
        SetUp();
        Level L = start("A");
        Extra e = labels(L);
        L.gsm->worldMin = Vec3(-20.f, -30.f, -20.f);
        L.gsm->worldMax = Vec3(400.f, 60.f, 20.f);
        // Two frames inside the bounds show that setting them does not end the level by itself.
        steps(2);
        ASSERT_FALSE(L.gsm->gameOver()) << c.what;
        L.avatar->setPosition(c.at);
        // A moving body makes the later check for zero velocity meaningful.
        L.body->setVelocity(Vec3(3.f, -20.f, 0.f));
        steps(1);
        EXPECT_TRUE(L.gsm->gameOver()) << c.what;
        EXPECT_EQ(timeScale(), 0.f) << c.what;
        EXPECT_EQ(L.body->velocity(), Vec3(0.f)) << c.what;
        EXPECT_TRUE(L.adButton->activeSelf()) << c.what;  // the revive offer
        EXPECT_EQ(e.reason->text, "Fell out of the world") << c.what;
        EXPECT_TRUE(e.reason->enabled()) << c.what;
    }
}

TEST_F(Progress, ReviveAfterFallingWithGravityInvertedPullsDownAgain) {
    rewardedVideo().setMode(AdsMode::Ready);
    Level L = start("A");
    Extra e = labels(L);
    L.gsm->worldMax = Vec3(1000.f, 60.f, 1000.f);
    L.player->ProcessInputInvertGravity();
    // The test depends on gravity really pointing up at the moment of the fall. If it still did
    // after the revive, the avatar could rise past the upper bound of 60 again.
    ASSERT_GT(PhysicsWorld::gravity().y, 0.f);
    L.avatar->setPosition(Vec3(0.f, 70.f, 0.f));
    steps(1);
    ASSERT_TRUE(L.gsm->gameOver());
    L.menu->ReviveAD();
    EXPECT_EQ(L.avatar->position(), Vec3(0.f, 1.f, 0.f));
    EXPECT_LT(PhysicsWorld::gravity().y, 0.f);
    EXPECT_FALSE(L.gsm->gameOver());
    EXPECT_FALSE(e.reason->enabled());
    steps(5);
    EXPECT_FALSE(L.gsm->gameOver());  // it stays in the world
}

TEST_F(Progress, SpikesSayWhyAndAnEndWithoutAReasonSaysNothing) {
    Level L = start("A");
    Extra e = labels(L);
    // The reason is checked without a frame in between, so the handlers must run inside raise().
    L.player->OnHitSpike.raise();
    EXPECT_EQ(e.reason->text, "Spikes!");
    EXPECT_TRUE(e.reason->enabled());
    Level M = start("B");
    Extra f = labels(M);
    // Called directly, the end of the level carries no reason, and the label stays disabled as
    // labels() left it.
    M.gsm->OnGameOver();
    EXPECT_FALSE(f.reason->enabled());
}

TEST_F(Progress, AShutDoorSaysItNeedsAKey) {
    Level L = start("A");
    Extra e = labels(L);
    SceneObject& collector = activeScene().createObject("Collector", L.avatar);
    collector.setTag("Respawn");
    auto* c = collector.addComponent<SphereCollider>();
    c->radius = 0.6f;
    c->isTrigger = true;
    // The door is placed where the avatar starts, so the collector overlaps it without anything
    // having to move. No key was picked up, so the door has to survive.
    SceneObject& d = triggerAt("Door", Vec3(0.f, 1.f, 0.f), 1.f);
    d.addComponent<Door>();
    steps(2);
    EXPECT_TRUE(e.notice->enabled());
    EXPECT_EQ(e.notice->text, "This door needs a key");
    EXPECT_FALSE(d.isDestroyed());
}

TEST_F(Progress, AFirstTimeHintShowsOncePerProfile) {
    // The level is loaded afresh for each run, but the profile's record that the hint was shown
    // outlives the load, so the second run stays silent.
    for (int run = 0; run < 2; ++run) {
        Level L = start("A");
        Extra e = labels(L);
        SceneObject& h = triggerAt("Hint", Vec3(0.f, 1.f, 0.f), 2.f);
        auto* hint = h.addComponent<FirstTimeHint>();
        hint->hintKey = "jetpack";
        hint->text = "Hold Jetpack";
        hint->seconds = 1.f;
        steps(2);
        EXPECT_EQ(e.notice->enabled(), run == 0) << run;
        if (run == 0) {
            EXPECT_EQ(e.notice->text, "Hold Jetpack");
            // At 0.02 s a frame, 60 frames make 1.2 s, just past the hint's one second.
            steps(60);  // a second of game time later it goes
            EXPECT_FALSE(e.notice->enabled());
        }
    }
    EXPECT_TRUE(preferences().hasKey(FirstTimeHint::profileKey("jetpack")));
    // The profile reset clears progress and hints with everything else.
    LP::recordWin("A", 10.f, true, 0.f, 0.f, 0.f);
    SceneObject& gm = activeScene().createObject("GM");
    gm.addComponent<GameManager>()->ResetValues();
    EXPECT_FALSE(preferences().hasKey(FirstTimeHint::profileKey("jetpack")));
    EXPECT_EQ(LP::stars("A"), 0);
    EXPECT_LT(LP::bestTime("A"), 0.f);
}

TEST_F(Progress, ALevelChosenFromTheSelectionStartsFromItsBeginningRetryKeepsTheCheckpoint) {
    Level L = start("A");
    L.holder->lastCheckpointPos3D = Vec3(7.f, 1.f, 0.f);  // as a checkpoint would
    L.menu->Restart();
    steps(2);
    // The handles are fetched again after every load, because the old ones refer to the previous
    // instance of the level.
    Level retried = currentLevel();
    EXPECT_EQ(retried.avatar->position(), Vec3(7.f, 1.f, 0.f));
    // A retry from a checkpoint is not a run from the start, so its win can set neither a best
    // time nor earn the time star.
    EXPECT_FALSE(retried.gsm->fromStart());

    // Leaving for the selection and choosing the level again: its own start.
    retried.menu->LevelSelectionTo();
    steps(1);
    SceneObject& mm = activeScene().createObject("Menu Manager");
    // The coin label is wired before the menu is used; it sits on the same object because its
    // position plays no part here.
    mm.addComponent<MainMenuManager>()->currentCoinText = Ref<Label>(mm.addComponent<Label>());
    mm.getComponent<MainMenuManager>()->LoadLevelByName("A");
    steps(2);
    Level chosen = currentLevel();
    EXPECT_EQ(chosen.avatar->position(), Vec3(0.f, 1.f, 0.f));
    EXPECT_TRUE(chosen.gsm->fromStart());

    // The same through a level button and the in-level menu's named levels.
    chosen.holder->lastCheckpointPos3D = Vec3(9.f, 1.f, 0.f);
    chosen.menu->Level1 = "A";
    chosen.menu->LevelLoad1();
    EXPECT_TRUE(chosen.menu->GM);  // the level runs on until the load, its holder with it
    steps(2);
    // The avatar must be back at the level's beginning, not at the (9, 1, 0) stored just before
    // the load.
    EXPECT_EQ(currentLevel().avatar->position(), Vec3(0.f, 1.f, 0.f));
}

TEST_F(Progress, TheSelectionLocksUnwonLevelsAndContinues) {
    ASSERT_TRUE(engine().loadSceneNow("Select"));
    Scene& s = activeScene();
    auto button = [&](const char* level) {
        SceneObject& o = s.createObject(std::string(level) + " Button");
        o.addComponent<Button>();
        auto* b = o.addComponent<LevelButton>();
        b->levelName = level;
        b->lockSign = s.createObject("Lock", &o).ref();
        b->bestText = Ref<Label>(s.createObject("Best", &o).addComponent<Label>());
        return b;
    };
    // One win gives all three button states: A is won and shows its time, B is open but unwon, and
    // C is locked because B has not been won.
    LP::recordWin("A", 61.5f, true, 0.f, 0.f, 0.f);
    LevelButton* a = button("A");
    LevelButton* b = button("B");
    LevelButton* c = button("C");
    steps(1);
    EXPECT_TRUE(a->unlocked());
    EXPECT_EQ(a->bestText->text, "Best 1:01.5");
    EXPECT_FALSE(a->lockSign->activeSelf());
    EXPECT_TRUE(b->unlocked());
    EXPECT_EQ(b->bestText->text, "Not won yet");
    EXPECT_FALSE(c->unlocked());
    EXPECT_TRUE(c->lockSign->activeSelf());
    EXPECT_FALSE(c->getComponent<Button>()->interactable);
    c->Play();  // locked: nothing
    steps(1);
    EXPECT_EQ(activeScene().name(), "Select");

    SceneObject& m = activeScene().createObject("Level Select");
    auto* sel = m.addComponent<LevelSelectManager>();
    // Continue picks the first unwon level, which is B after the single win on A.
    sel->Continue();
    steps(1);
    EXPECT_EQ(activeScene().name(), "B");
}

TEST_F(Progress, TheSelectionPagesWhenMoreLevelsThanFit) {
    ASSERT_TRUE(engine().loadSceneNow("Select"));
    Scene& s = activeScene();
    SceneObject& m = s.createObject("Level Select");
    auto* sel = m.addComponent<LevelSelectManager>();
    for (int i = 0; i < 2; ++i) sel->pages.push_back(s.createObject("Page").ref());
    sel->levelsPerPage = 2;
    // The wins are recorded before the first frame, because the opening page follows from them.
    // With two levels a page, C has index 2, and 2 / 2 gives page 1, counted from zero.
    LP::recordWin("A", 1.f, true, 0.f, 0.f, 0.f);
    LP::recordWin("B", 1.f, true, 0.f, 0.f, 0.f);
    steps(1);
    EXPECT_EQ(sel->page(), 1);  // opens on the page of the level to continue with (C, the third)
    EXPECT_FALSE(sel->pages[0]->activeSelf());
    sel->PreviousPage();
    // The second call comes when page 0 is already showing and must stay there rather than go to
    // -1.
    sel->PreviousPage();
    EXPECT_EQ(sel->page(), 0);
    EXPECT_TRUE(sel->pages[0]->activeSelf());
    EXPECT_FALSE(sel->pages[1]->activeSelf());
}

}  // namespace
}  // namespace gametest
