// The roaming enemies: the random walker's height and its strictly-three-second changes, the chaser's
// radius (inclusive), the wander target's timer, the nearest-point query that finds nothing, and the
// agent that follows the "Respawn" object.
#include <gtest/gtest.h>

#include "ai/AIRandom.h"
#include "ai/MoveDestination.h"
#include "ai/WanderingAI.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/nav/NavigationSystem.h"
#include "game/gameplay/LevelFixture.h"

namespace gametest {
namespace {

TEST(AIRandomDirection, TwoDrawsGiveAUnitDirectionInThePlaneOrNone) {
    const struct {
        float x, z;
        Vec3 want;
    } cases[] = {
        {0.f, 0.f, {0.f, 0.f, 0.f}},          // two zero draws: the walker stands still
        {1e-6f, -1e-6f, {0.f, 0.f, 0.f}},     // too short to have a direction
        {1.f, 0.f, {1.f, 0.f, 0.f}},
        {-0.5f, 0.5f, {-0.70710677f, 0.f, 0.70710677f}},
    };
    for (const auto& c : cases) EXPECT_TRUE(approxEqual(AIRandom::directionFromDraws(c.x, c.z), c.want)) << c.x << "," << c.z;
}

class Walker : public GameTest {};

// Mesh points sit within a hair of the floor's top.
bool near(Vec3 a, Vec3 b) { return distance(a, b) < 1e-3f; }

TEST_F(Walker, PutAtHeightZeroAndSlidesAtTwoUnitsPerSecond) {
    SceneObject& o = activeScene().createObject("Critter");
    o.setPosition(Vec3(3.f, 7.f, -2.f));
    auto* w = o.addComponent<AIRandom>();
    steps(1, 0.5f);
    EXPECT_EQ(o.position().y, 0.f);
    const Vec3 before = o.position();
    steps(1, 0.5f);
    const Vec3 moved = o.position() - before;
    EXPECT_EQ(o.position().y, 0.f);
    EXPECT_TRUE(approxEqual(moved, w->movementDirection() * 2.f * 0.5f));
    EXPECT_NEAR(magnitude(w->movementPerSecond()), 2.f, 1e-5f);
}

TEST_F(Walker, ChangesDirectionOnlyAfterMoreThanThreeSeconds) {
    SceneObject& o = activeScene().createObject("Critter");
    auto* w = o.addComponent<AIRandom>();
    steps(6, 0.5f);  // the clock reads exactly 3: not more than 3 since 0
    EXPECT_EQ(w->latestDirectionChangeTime(), 0.f);
    steps(1, 0.5f);
    EXPECT_EQ(w->latestDirectionChangeTime(), 3.5f);
}

TEST_F(Walker, StartingLateChangesItsFirstDirectionAtOnce) {
    steps(8, 0.5f);  // the game has run 4 s before the walker comes
    SceneObject& o = activeScene().createObject("Critter");
    auto* w = o.addComponent<AIRandom>();
    steps(1, 0.5f);
    EXPECT_EQ(w->latestDirectionChangeTime(), 4.5f);
}

// A 30 × 30 floor with its top at y = 0, the avatar far away, and a navigation service.
class Roamers : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        nav = &engine().getOrAddSystem<NavigationSystem>();
        SceneObject& floor = activeScene().createObject("Floor");
        floor.setPosition(Vec3(0.f, -0.1f, 0.f));
        floor.addComponent<NavWalkable>()->boxSize = Vec3(30.f, 0.2f, 30.f);
        L = level();
        steps(1);  // the avatar is put at its checkpoint on its first frame; tests place it after that
        L.avatar->setPosition(Vec3(12.f, 0.f, 12.f));
    }
    NavAgent& agentAt(Vec3 at, const char* name = "Roamer") {
        SceneObject& o = activeScene().createObject(name);
        o.setPosition(at);
        return *o.addComponent<NavAgent>();
    }
    WanderingAI& wanderer(Vec3 at, float wanderTimer = 0.f, float wanderRadius = 4.f) {
        NavAgent& a = agentAt(at);
        auto* w = a.object().addComponent<WanderingAI>();
        w->wanderTimer = wanderTimer;
        w->wanderRadius = wanderRadius;
        // The timer is taken when it is enabled: enable it again with the value set.
        w->setEnabled(false);
        w->setEnabled(true);
        return *w;
    }
    NavigationSystem* nav = nullptr;
    Level L;
};

TEST_F(Roamers, ChasesTheAvatarWithinFiveUnitsInclusive) {
    const struct {
        float gap;
        bool chases;
    } cases[] = {{3.f, true}, {5.f, true}, {5.01f, false}};
    for (const auto& c : cases) {
        SetUp();
        L.avatar->setPosition(Vec3(c.gap, 0.f, 0.f));
        WanderingAI& w = wanderer(Vec3(0.f, 0.f, 0.f));
        NavAgent& a = *w.getComponent<NavAgent>();
        steps(1);
        EXPECT_EQ(w.MyTarget.get(), L.avatar);
        EXPECT_EQ(w.player.get(), L.player);
        // Chasing: sent to the avatar. Not chasing, with the timer far from any threshold: no target yet.
        EXPECT_EQ(near(a.destination(), Vec3(c.gap, 0.f, 0.f)), c.chases) << c.gap;
        EXPECT_EQ(a.hasPath(), c.chases) << c.gap;
    }
}

TEST_F(Roamers, WhileChasingTheTargetFollowsTheAvatarAndTheWanderClockStands) {
    L.avatar->setPosition(Vec3(3.f, 0.f, 0.f));
    WanderingAI& w = wanderer(Vec3(0.f, 0.f, 0.f), 0.25f);
    NavAgent& a = *w.getComponent<NavAgent>();
    for (int i = 1; i <= 20; ++i) {
        // The avatar keeps ahead of the agent, well inside five units.
        const Vec3 at = a.object().position() + Vec3(3.f, 0.f, i % 2 ? 1.f : -1.f);
        L.avatar->setPosition(at);
        steps(1);
        EXPECT_TRUE(near(a.destination(), at)) << i;
        EXPECT_EQ(w.timer(), 0.25f);
        EXPECT_EQ(w.wanderTimer, 0.25f);
    }
}

TEST_F(Roamers, AWanderTimerOfThreeOrMorePicksATargetOnTheFirstFrame) {
    const struct {
        float wanderTimer;
        bool picks;
    } cases[] = {{3.f, true}, {4.f, true}, {0.f, false}};
    for (const auto& c : cases) {
        SetUp();
        WanderingAI& w = wanderer(Vec3(0.f, 0.f, 0.f), c.wanderTimer);
        steps(1);
        EXPECT_EQ(w.getComponent<NavAgent>()->hasPath(), c.picks) << c.wanderTimer;
        EXPECT_EQ(w.timer() == 0.f, c.picks) << c.wanderTimer;
        EXPECT_GE(w.wanderTimer, 0.5f);  // drawn again in [0.5, 3] every wandering frame
        EXPECT_LE(w.wanderTimer, 3.f);
    }
}

TEST_F(Roamers, WanderTargetsAreMeshPointsNearby) {
    for (int i = 0; i < 50; ++i) {
        const Vec3 p = WanderingAI::RandomNavSphere(Vec3(0.f, 0.f, 0.f), 4.f, -1);
        EXPECT_LE(distance(p, Vec3(0.f)), 4.f + 1e-4f);
        EXPECT_NEAR(p.y, 0.f, 1e-3f);  // on the floor's top
    }
}

TEST_F(Roamers, AQueryThatFindsNoMeshGivesThePointItAskedAbout) {
    // Far above the floor: within 1 unit there is no mesh, so the point drawn in the sphere comes back.
    const Vec3 origin(0.f, 50.f, 0.f);
    for (int i = 0; i < 20; ++i) {
        const Vec3 p = WanderingAI::RandomNavSphere(origin, 1.f, -1);
        EXPECT_LE(distance(p, origin), 1.f + 1e-5f);
        EXPECT_GT(p.y, 48.f);
    }
}

TEST_F(Roamers, MoveDestinationFollowsTheRespawnObjectOnTheNextStep) {
    // Its own agent, as `agent` is left unset; another agent nearby must not be steered.
    NavAgent& own = agentAt(Vec3(-5.f, 0.f, -5.f));
    NavAgent& other = agentAt(Vec3(-5.f, 0.f, 5.f), "Bystander");
    auto* md = own.object().addComponent<MoveDestination>();
    SceneObject& target = activeScene().createObject("Goal");
    target.setTag("Respawn");
    target.setPosition(Vec3(6.f, 0.f, 0.f));
    steps(1);
    EXPECT_EQ(md->goal.get(), &target);
    EXPECT_FALSE(md->agent);  // the fallback is not written into the field
    EXPECT_TRUE(near(own.destination(), Vec3(6.f, 0.f, 0.f)));
    EXPECT_FALSE(other.hasPath());
    target.setPosition(Vec3(-8.f, 0.f, 8.f));
    steps(1);
    EXPECT_TRUE(near(own.destination(), Vec3(-8.f, 0.f, 8.f)));
    // With `agent` set it steers that one.
    md->agent = Ref<NavAgent>(&other);
    target.setPosition(Vec3(2.f, 0.f, 2.f));
    steps(1);
    EXPECT_TRUE(near(other.destination(), Vec3(2.f, 0.f, 2.f)));
    EXPECT_TRUE(near(own.destination(), Vec3(-8.f, 0.f, 8.f)));
}

TEST_F(Roamers, MoveDestinationWithoutARespawnObjectChangesNothing) {
    // The fixture's avatar carries no collector here; nothing is tagged "Respawn".
    NavAgent& own = agentAt(Vec3(-5.f, 0.f, -5.f));
    auto* md = own.object().addComponent<MoveDestination>();
    steps(5);
    EXPECT_FALSE(md->goal);
    EXPECT_FALSE(own.hasPath());
}

}  // namespace
}  // namespace gametest
