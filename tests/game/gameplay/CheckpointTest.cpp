// Checkpoints, the respawn and the one holder: what is recorded on which contact, where the avatar
// starts, and which holder a level finds after a restart or a change of level.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/gameplay/LevelFixture.h"
#include "gameplay/Checkpoints.h"

namespace gametest {
namespace {

class Checkpoint : public GameTest {
protected:
    SceneObject& checkpoint3D(Vec3 at) {
        SceneObject& o = triggerAt("Checkpoint", at, 1.f);
        o.addComponent<Checkpoints>();
        return o;
    }
    size_t logged(const char* line) const { return engine().log().count(line); }
};

TEST_F(Checkpoint, StayingInsideRewritesAndLogsEveryStep) {
    Level L = level();
    SceneObject& cp = checkpoint3D(Vec3(0.2f, 0.f, 0.f));
    for (int i = 1; i <= 10; ++i) {
        // A moving checkpoint records where it is at each contact step, not where the avatar is.
        cp.setPosition(Vec3(0.2f, 0.01f * static_cast<float>(i), 0.f));
        steps(1);
        EXPECT_EQ(logged("3D Is Working"), static_cast<size_t>(i));
        EXPECT_EQ(L.holder->lastCheckpointPos3D, cp.position());
    }
    EXPECT_EQ(L.holder->lastCheckpointPos, Vec2(0.f, 0.f));  // a 3D contact leaves the 2D one
}

TEST_F(Checkpoint, OnlyTheAvatarIsRecorded) {
    Level L = level({.holderCheckpoint3D = Vec3(1.f, 2.f, 3.f)});
    checkpoint3D(Vec3(20.f, 0.f, 0.f));
    SceneObject& enemy = activeScene().createObject("Enemy");
    enemy.setTag("Enemy");
    enemy.setPosition(Vec3(20.f, 0.f, 0.f));
    enemy.addComponent<RigidBody>()->useGravity = false;
    enemy.addComponent<SphereCollider>();
    L.orbObject->setPosition(Vec3(20.f, 0.f, 0.f));
    steps(5);
    EXPECT_EQ(L.holder->lastCheckpointPos3D, Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(logged("3D Is Working"), 0u);
}

TEST_F(Checkpoint, LatestContactWins) {
    Level L = level();
    checkpoint3D(Vec3(10.f, 0.f, 0.f));
    checkpoint3D(Vec3(20.f, 0.f, 0.f));
    steps(1);
    const float path[] = {10.f, 20.f, 10.f};
    for (float x : path) {
        L.avatar->setPosition(Vec3(x, 0.f, 0.f));
        steps(2);
        EXPECT_EQ(L.holder->lastCheckpointPos3D, Vec3(x, 0.f, 0.f));
    }
}

TEST_F(Checkpoint, TwoDimensionalContactRecordsXAndY) {
    Level L = level({.holderCheckpoint3D = Vec3(1.f, 2.f, 3.f)});
    L.avatar->addComponent<CircleCollider2D>();
    SceneObject& cp = activeScene().createObject("Checkpoint2D");
    cp.setPosition(Vec3(1.3f, 2.4f, 7.f));  // the avatar starts at the holder's (1, 2, 3)
    auto* box = cp.addComponent<BoxCollider2D>();
    box->isTrigger = true;
    cp.addComponent<Checkpoints>();
    steps(3);
    EXPECT_EQ(L.holder->lastCheckpointPos, Vec2(1.3f, 2.4f));  // z dropped
    EXPECT_EQ(L.holder->lastCheckpointPos3D, Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(logged("2D Is Working"), 3u);  // entry, then a stay on each step
}

TEST_F(Checkpoint, AvatarStartsAtTheHoldersCheckpoint) {
    Level L = level({.avatarAt = Vec3(5.f, 5.f, 5.f), .holderCheckpoint3D = Vec3(4.f, 1.f, -2.f)});
    L.body->setVelocity(Vec3(1.f, 0.f, 0.f));
    steps(1, 0.001f);  // the first frame places it; no physics step yet
    EXPECT_EQ(L.avatar->position(), Vec3(4.f, 1.f, -2.f));
    EXPECT_EQ(L.body->velocity(), Vec3(1.f, 0.f, 0.f));
}

// Roads from level "Level1" (its holder moved on to a checkpoint) to the next level start.
struct HolderRoad {
    const char* what;
    std::function<void(MenuUSS&)> go;
    const char* lands;  // scene the road ends in
    Vec3 start3D;       // where that level's avatar starts
};

class Holder : public Checkpoint {
protected:
    void SetUp() override {
        Checkpoint::SetUp();
        scenes().add("Menu", nullptr);
        scenes().add("Select", nullptr);
        addLevel("Level1", {.holderCheckpoint3D = Vec3(0.f, 1.f, 0.f), .holderCheckpoint2D = Vec2(5.f, 5.f)});
        // Its data lists the holder last: the holder still replaces the old one before anything
        // of the level looks it up.
        addLevel("Level2", {.holderCheckpoint3D = Vec3(0.f, 2.f, 0.f), .holderLast = true});
    }
    int holders() const { return static_cast<int>(activeScene().findAll<GameMaster>().size()); }
};

TEST_F(Holder, OneHolderAcrossRestartsAndLevels) {
    const HolderRoad roads[] = {
        {"restart", [](MenuUSS& m) { m.Restart(); }, "Level1", Vec3(7.f, 1.f, 0.f)},
        {"restart key", [](MenuUSS&) { engine().input().pushKey(eng::Key::R, true); }, "Level1", Vec3(7.f, 1.f, 0.f)},
        {"menu, then the same level",
         [](MenuUSS& m) {
             m.MenuTo();
             engine().step(kStep);
             engine().loadScene("Level1");
         },
         "Level1", Vec3(7.f, 1.f, 0.f)},
        {"next level", [](MenuUSS&) { engine().loadScene("Level2"); }, "Level2", Vec3(0.f, 2.f, 0.f)},
    };
    for (const auto& road : roads) {
        SetUp();
        ASSERT_TRUE(engine().loadSceneNow("Level1"));
        steps(1);
        Level L = currentLevel();
        L.holder->lastCheckpointPos3D = Vec3(7.f, 1.f, 0.f);  // as a checkpoint would
        if (std::string(road.what) == "restart key") L.gsm->OnGameOver();
        road.go(*L.menu);
        steps(2);
        ASSERT_EQ(activeScene().name(), road.lands) << road.what;
        Level now = currentLevel();
        EXPECT_EQ(holders(), 1) << road.what;
        EXPECT_EQ(now.menu->GM.get(), now.holder) << road.what;
        EXPECT_EQ(now.holder, GameMaster::current.get()) << road.what;
        EXPECT_EQ(now.holder->instance.get(), now.holder) << road.what;
        EXPECT_EQ(now.avatar->position(), road.start3D) << road.what;
    }
}

TEST_F(Holder, RestartClearsOnlyTheTwoDimensionalCheckpoint) {
    ASSERT_TRUE(engine().loadSceneNow("Level1"));
    steps(1);
    Level L = currentLevel();
    L.holder->lastCheckpointPos3D = Vec3(7.f, 1.f, 0.f);
    L.gsm->scoreMultiplier = 123.f;  // marks this level's manager (a new one may reuse its address)
    L.menu->Restart();
    // Cleared inside the call; the reload follows at the end of the frame.
    EXPECT_EQ(L.holder->lastCheckpointPos, Vec2(0.f, 0.f));
    EXPECT_EQ(activeScene().name(), "Level1");
    EXPECT_FALSE(L.panel->activeSelf());
    steps(1);
    Level again = currentLevel();
    EXPECT_EQ(again.gsm->scoreMultiplier, 0.f);
    EXPECT_EQ(again.holder->lastCheckpointPos, Vec2(0.f, 0.f));
    EXPECT_EQ(again.holder->lastCheckpointPos3D, Vec3(7.f, 1.f, 0.f));
}

TEST_F(Holder, LevelWithAHolderAtTheOriginStartsThere) {
    scenes().add("Level3", [](Scene& s) { buildLevel(s, {.avatarAt = Vec3(3.f, 3.f, 3.f)}); });
    ASSERT_TRUE(engine().loadSceneNow("Level3"));
    steps(1);
    EXPECT_EQ(currentLevel().avatar->position(), Vec3(0.f, 0.f, 0.f));
}

}  // namespace
}  // namespace gametest
