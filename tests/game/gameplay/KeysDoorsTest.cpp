// Keys and doors sharing the level's key count, teleports to the exit, and the upward push.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/gameplay/LevelFixture.h"
#include "gameplay/Door.h"
#include "gameplay/Key.h"
#include "gameplay/Teleport.h"
#include "gameplay/VelocityUpTemp.h"

namespace gametest {
namespace {

// Puts key, door, teleport and booster components through real frames by laying one collider over
// another, then reads what the contact left behind: the static GameSceneManager::keyCount, the
// objects that still exist, positions and log lines. The Pickups item tests move or place a bare
// tagged sphere, while the Teleports tests start from a full level whose avatar has already been
// put at its checkpoint. As the key count is shared by the whole process, each table case has to
// begin from a reset engine.
class Pickups : public GameTest {
protected:
    // A collider with a body that can be carried from item to item.
    SceneObject& collector(const char* tag) {
        SceneObject& o = activeScene().createObject("Collector");
        o.setTag(tag);
        // Items of the count test lie at y = 0, so nothing is touched before the first visit.
        o.setPosition(Vec3(0.f, 50.f, 0.f));
        // Without this the sphere would fall away from an item during the steps spent on it.
        o.addComponent<RigidBody>()->useGravity = false;
        o.addComponent<SphereCollider>()->radius = 0.25f;
        return o;
    }
};

struct KeyDoorCase {
    const char* what;
    const char* tag;     // of the collector
    const char* items;   // visited in order: K a key, D a door
    int keysAfter;
    // Same length as items, with '_' for one that is gone. For "KDD" the key makes the count 1,
    // the first door spends it and the second finds 0 and stays, giving "__D".
    const char* left;    // items still there afterwards
};

TEST_F(Pickups, KeysAndDoorsShareTheCount) {
    const KeyDoorCase cases[] = {
        {"door with no key", "Respawn", "D", 0, "D"},
        {"one key, two doors", "Respawn", "KDD", 0, "__D"},
        {"two keys, one door", "Respawn", "KKD", 1, "___"},
        {"the avatar's collider", "Player", "KD", 0, "KD"},
    };
    for (const auto& c : cases) {
        // The third case ends holding one key while the fourth expects 0, so nothing may leak from
        // case to case.
        resetAll();
        physics();
        SceneObject& who = collector(c.tag);
        // Used items are destroyed during the visits. A Ref then tests false, where a plain
        // pointer would dangle.
        std::vector<Ref<SceneObject>> items;
        const std::string seq = c.items;
        for (size_t i = 0; i < seq.size(); ++i) {
            // With spheres of radius 0.5 and 0.25 and a spacing of 5, the collector touches one
            // item at a time.
            SceneObject& item = triggerAt(seq[i] == 'K' ? "Key" : "Door", Vec3(5.f * static_cast<float>(i), 0.f, 0.f));
            if (seq[i] == 'K') item.addComponent<game::Key>();
            else item.addComponent<Door>();
            items.push_back(item.ref());
        }
        steps(1);
        for (size_t i = 0; i < seq.size(); ++i) {
            who.setPosition(Vec3(5.f * static_cast<float>(i), 0.f, 0.f));
            steps(3);  // entry and stays: only the entry counts
        }
        EXPECT_EQ(GameSceneManager::keyCount, c.keysAfter) << c.what;
        std::string left;
        for (size_t i = 0; i < seq.size(); ++i) left += items[i] ? seq[i] : '_';
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST_F(Pickups, KeysNeverCarryOverToTheNextLevel) {
    addLevel("Level1");
    addLevel("Level2");
    ASSERT_TRUE(engine().loadSceneNow("Level1"));
    collector("Respawn");
    triggerAt("Key", Vec3(0.f, 50.f, 0.f)).addComponent<game::Key>();
    steps(2);
    // Without a key really in hand here, the zero expected below would prove nothing.
    ASSERT_EQ(GameSceneManager::keyCount, 1);
    engine().loadScene("Level2");
    // The requested load swaps scenes at the end of the first frame, and the second frame runs the
    // new level.
    steps(2);
    EXPECT_EQ(GameSceneManager::keyCount, 0);
    // So a door of the new level stays shut.
    SceneObject& door = triggerAt("Door", Vec3(0.f, 50.f, 0.f));
    door.addComponent<Door>();
    // The first collector went away with Level1, so the door needs a new one at its own position.
    collector("Respawn");
    steps(2);
    EXPECT_FALSE(door.isDestroyed());
}

class Teleports : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The first frame moves the avatar to the holder's checkpoint, so both positions must
        // agree or it would leave the pads' spot.
        L = level({.avatarAt = Vec3(0.f, 50.f, 0.f), .holderCheckpoint3D = Vec3(0.f, 50.f, 0.f)});
        exit = &activeScene().createObject("Exit");
        exit->setTag("CheckP");
        exit->setPosition(Vec3(5.f, 6.f, 7.f));
        // Gets that placement done before a pad exists, so it cannot overwrite a teleport later.
        steps(1);
    }
    size_t logged(const char* line) const { return engine().log().count(line); }
    Level L;
    SceneObject* exit = nullptr;
};

TEST_F(Teleports, ThreeDimensionalEntrySendsTheAvatarToTheExit) {
    SceneObject& pad = triggerAt("Teleport", Vec3(0.f, 50.f, 0.f));
    pad.addComponent<Teleport>();
    // A small velocity shows that the jump keeps the motion. In one step it carries the avatar at
    // most 0.1 / 50 = 0.002 units.
    L.body->setVelocity(Vec3(0.f, 0.f, 0.1f));
    steps(1);
    EXPECT_TRUE(approxEqual(L.avatar->position(), exit->position()));
    EXPECT_EQ(L.body->velocity(), Vec3(0.f, 0.f, 0.1f));
    EXPECT_EQ(logged("3D Is Working, Teleport"), 1u);
    EXPECT_EQ(logged("2D Is Working, Teleport"), 0u);
}

TEST_F(Teleports, TwoDimensionalEntryKeepsTheExitsDepth) {
    L.avatar->addComponent<CircleCollider2D>();
    SceneObject& pad = activeScene().createObject("Teleport2D");
    // The pad sits at z = -3 and the avatar at z = 0, yet they meet because 2D contact ignores
    // depth. The expected z of 7 can therefore come only from the exit.
    pad.setPosition(Vec3(0.f, 50.f, -3.f));
    pad.addComponent<BoxCollider2D>()->isTrigger = true;
    pad.addComponent<Teleport>();
    steps(1);
    EXPECT_EQ(L.avatar->position(), Vec3(5.f, 6.f, 7.f));  // z included
    EXPECT_EQ(logged("2D Is Working, Teleport"), 1u);
}

// The enemy overlaps the pad from the start, and the avatar is checked too, so a contact by the
// wrong object may move neither of them.
TEST_F(Teleports, OthersAreNotSent) {
    SceneObject& pad = triggerAt("Teleport", Vec3(20.f, 0.f, 0.f));
    pad.addComponent<Teleport>();
    SceneObject& enemy = activeScene().createObject("Enemy");
    enemy.setTag("Enemy");
    enemy.setPosition(Vec3(20.f, 0.f, 0.f));
    enemy.addComponent<RigidBody>()->useGravity = false;
    enemy.addComponent<SphereCollider>();
    steps(2);
    EXPECT_EQ(enemy.position(), Vec3(20.f, 0.f, 0.f));
    EXPECT_EQ(L.avatar->position(), Vec3(0.f, 50.f, 0.f));
    EXPECT_EQ(logged("3D Is Working, Teleport"), 0u);
}

TEST_F(Pickups, UpwardPushWorksInTheAir) {
    Level L = level({.avatarAt = Vec3(0.f, 50.f, 0.f), .holderCheckpoint3D = Vec3(0.f, 50.f, 0.f), .mass = 4.f});
    // The component sits on its own object, so the push has to reach the avatar's body from there.
    auto* push = activeScene().createObject("Booster").addComponent<VelocityUpTemp>();
    push->jumpForce = 200.f;
    steps(1);
    push->JumpFunc();
    push->JumpFunc();
    steps(1);
    // The level's avatar has gravity off, so the pushes alone count: 2 · 200 · 0.02 / 4 = 2 units
    // per second.
    EXPECT_NEAR(L.body->velocity().y, 2.f * 200.f * kStep / 4.f, 1e-5f);  // 2 · F·h/m
}

}  // namespace
}  // namespace gametest
