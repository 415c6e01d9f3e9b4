// What a player sees when things happen in a level: shadows under the moving bodies, the jetpack's
// flame and loop while held, a landing puff, a death burst with a short shake that leaves the camera
// where it was, a checkpoint flag's flash, the key's icon flying to the HUD.
#include "ShippedSceneFixture.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRect.h"
#include "feel/BlobShadow.h"
#include "feel/GameFeel.h"
#include "gameplay/Feedback.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/TagLookup.h"

using namespace eng;
using namespace feeltest;

namespace {

using Feedback = ShippedScene;

SceneObject& avatar() { return *game::objectWithTag("Player"); }

TEST_F(Feedback, EveryBodyHasASoftShadowOnTheGroundBelowIt) {
    start("Level7");  // the level of three balls
    frames(30);
    int bodies = 0;
    for (RigidBody* b : activeScene().findAll<RigidBody>()) {
        ++bodies;
        auto* shadow = b->object().getComponent<game::BlobShadow>();
        ASSERT_NE(shadow, nullptr) << b->object().path();
        ASSERT_TRUE(shadow->disc()->activeSelf()) << b->object().path();
        EXPECT_NEAR(shadow->disc()->position().x, b->object().position().x, 0.01f);
        EXPECT_LT(shadow->disc()->position().y, b->object().position().y - 0.3f);
    }
    EXPECT_GE(bodies, 3);  // the avatar and the level's balls
    // Higher up, the shadow is smaller.
    auto* shadow = avatar().getComponent<game::BlobShadow>();
    float onGround = shadow->disc()->localScale().x;
    down(centreOf("Jump Button"));
    frames(20);
    EXPECT_LT(shadow->disc()->localScale().x, onGround);
}

TEST_F(Feedback, TheJetpackFlameAndLoopLastAsLongAsTheHold) {
    start("Level1");
    frames(30);
    auto* feel = findFirst<game::GameFeel>();
    SceneObject* flame = findObject("Jetpack Flame");
    EXPECT_EQ(flame, nullptr);  // hidden until the jetpack pushes
    down(centreOf("Jetpack Button"));
    frames(5);
    flame = findObject("Jetpack Flame");
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(feel->jetpackSounding());
    EXPECT_LT(flame->position().y, avatar().position().y);
    up(centreOf("Jetpack Button"));
    frames(2);
    EXPECT_EQ(findObject("Jetpack Flame"), nullptr);
    EXPECT_FALSE(feel->jetpackSounding());
}

TEST_F(Feedback, ADeathBurstsAndShakesTheCameraBackToWhereItWas) {
    start("Level1");
    frames(30);
    game::componentWithTag<game::GameSceneManager>("GM")->OnGameOver();  // the level stands still
    frames(1);
    SceneObject& camera = *findObject("Main Camera");
    Vec3 still = camera.position();
    game::Feedback::raise(game::Cue::SpikeDeath, avatar().position());
    EXPECT_NE(findObject("DeathBurst"), nullptr);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        moved |= glm::length(camera.position() - still) > 0.02f;
    }
    EXPECT_TRUE(moved);
    frames(40);  // past the shake, on real time while the game is stopped
    EXPECT_LT(glm::length(camera.position() - still), 1e-4f);
    EXPECT_EQ(findObject("DeathBurst"), nullptr);  // a real-time effect ends itself
}

TEST_F(Feedback, LandingCheckpointAndKeyShowThemselves) {
    start("Level1");
    frames(30);
    game::Feedback::raise(game::Cue::Land, avatar().position());
    EXPECT_NE(findObject("LandingPuff"), nullptr);

    SceneObject& checkpoint = *findObject("Checkpoint");
    auto* banner = checkpoint.findChild("Banner")->getComponent<MeshRenderer>();
    Vec4 own = banner->color;
    game::Feedback::raise(game::Cue::Checkpoint, checkpoint.position(), 0, &checkpoint);
    frames(1);
    EXPECT_GT(banner->color.r, own.r + 0.2f);  // flashing towards white
    frames(40);
    EXPECT_EQ(banner->color, own);

    game::Feedback::raise(game::Cue::Key, avatar().position() + Vec3(2.f, 1.f, 0.f));
    SceneObject* icon = findObject("Key Icon");
    ASSERT_NE(icon, nullptr);
    PixelRect start = screenRectOf(*icon);
    frames(20);
    PixelRect later = screenRectOf(*icon);
    EXPECT_LT(later.y, start.y);  // on its way up to the score in the top left
    EXPECT_LT(later.x, start.x);
    frames(30);
    EXPECT_EQ(findObject("Key Icon"), nullptr);
}

}  // namespace
