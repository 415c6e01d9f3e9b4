// The controls of the shipped scenes as a player meets them: gameplay controls act on touch-down and
// stand still while the game does, a double tap never carries into the next screen, losing focus
// pauses a level being played, and the last level's "Next level" leads to the level selection.
#include "ShippedSceneFixture.h"

#include "engine/data/SceneLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TagLookup.h"
#include "menus/MenuUSS.h"

using namespace eng;
using namespace feeltest;

namespace {

using Controls = ShippedScene;

game::PlayerController& avatar() { return *game::componentWithTag<game::PlayerController>("Player"); }
game::MenuUSS& menu() { return *game::componentWithTag<game::MenuUSS>("MainMenu"); }

TEST_F(Controls, ATouchDownJumpFiresInTheFrameOfThePress) {
    start("Level1");
    frames(60);  // rolling on the first slope, jump armed
    ASSERT_TRUE(avatar().canJump);
    RigidBody& body = *avatar().getComponent<RigidBody>();
    float vyBefore = body.velocity().y;
    down(centreOf("Jump Button"));
    frames(1);
    EXPECT_FALSE(avatar().canJump);  // the jump went off with the finger still down
    // Its force acts over the next physics step (this frame's, or the next one's at 60 frames
    // per second and 50 steps): 12000 N × 0.02 s ÷ 40 kg = 6 m/s upward, less a little gravity.
    frames(1);
    EXPECT_GT(body.velocity().y - vyBefore, 5.f);
    // The finger lifting later does not jump again.
    up(centreOf("Jump Button"));
    avatar().canJump = true;
    frames(1);
    EXPECT_TRUE(avatar().canJump);
}

TEST_F(Controls, GameplayControlsAndTheirKeysDoNothingWhilePausedOrEnded) {
    start("Level1");
    frames(30);
    Vec3 gravity = PhysicsWorld::gravity();
    auto tryEverything = [&] {
        key(Key::G, true);
        key(Key::Space, true);
        key(Key::W, true);
        frames(1);
        key(Key::G, false);
        key(Key::Space, false);
        key(Key::W, false);
        tap(centreOf("Gravity Button"));
        tap(centreOf("Jump Button"));
        down(centreOf("Jetpack Button"), 2);
        frames(3);
        up(centreOf("Jetpack Button"), 2);
        frames(1);
    };

    menu().Pause();
    Vec3 at = avatar().object().position();
    bool armed = avatar().canJump;
    tryEverything();
    EXPECT_EQ(PhysicsWorld::gravity(), gravity);
    EXPECT_EQ(avatar().canJump, armed);
    EXPECT_EQ(avatar().object().position(), at);

    menu().UnPause();
    game::componentWithTag<game::GameSceneManager>("GM")->OnGameOver();
    frames(1);
    tryEverything();
    EXPECT_EQ(PhysicsWorld::gravity(), gravity);

    // Back in play (a revive), G flips gravity again.
    menu().ReviveAD();
    key(Key::G, true);
    frames(1);
    EXPECT_EQ(PhysicsWorld::gravity(), -gravity);
}

TEST_F(Controls, ADoubleTapOnPlayDoesNotStartALevel) {
    start("MainMenu");
    frames(10);
    // A little left of Play's centre: a level card lies there however many levels the row holds.
    Vec2 play = centreOf("Play Button") - Vec2(80.f, 0.f);
    tap(play);       // the level selection replaces the menu at the end of this frame
    frames(6);       // a second tap 1/8 s later lands on the card where Play was
    tap(play);
    frames(30);
    EXPECT_EQ(activeScene().name(), "LevelSelect");

    // A deliberate tap once the screen is up does reach a card.
    tap(centreOf("Level1 Button"));
    frames(2);
    EXPECT_NE(activeScene().name(), "LevelSelect");
}

TEST_F(Controls, LosingFocusInAPlayingLevelOpensThePauseMenuButNotOnceItEnded) {
    start("Level1");
    frames(30);
    engine().getOrAddSystem<UiSystem>().applicationFocusLost();
    EXPECT_TRUE(menu().pauseMenuUI->activeSelf());
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_TRUE(game::MenuUSS::GameIsPaused);
    frames(1);
    EXPECT_TRUE(menu().ResumeButton->activeInHierarchy());

    // Already paused: losing focus again changes nothing (the pause control is hidden).
    engine().getOrAddSystem<UiSystem>().applicationFocusLost();
    EXPECT_TRUE(menu().pauseMenuUI->activeSelf());

    menu().UnPause();
    game::componentWithTag<game::GameSceneManager>("GM")->OnGameWin();
    frames(1);
    game::MenuUSS::GameIsPaused = false;
    engine().getOrAddSystem<UiSystem>().applicationFocusLost();
    EXPECT_FALSE(game::MenuUSS::GameIsPaused);
    EXPECT_FALSE(menu().ResumeButton->activeSelf());
}

TEST_F(Controls, TheLastLevelsNextLevelReachesTheLevelSelection) {
    SceneLibrary library;
    std::string last = library.nameAt(library.sceneCount() - 1);
    start(last);
    frames(30);
    game::componentWithTag<game::GameSceneManager>("GM")->OnGameWin();
    frames(1);
    tap(centreOf("Next Level"));
    frames(3);
    EXPECT_EQ(activeScene().name(), "LevelSelect");
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_TRUE(engine().lastLoadError.empty()) << engine().lastLoadError;
}

}  // namespace
