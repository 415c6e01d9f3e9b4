// The patrol movers: the starting sign, the force per frame, the turning frame with its zeroed velocity
// and new force, long frames, switching the patrol off, and a spike on a mover ending the level.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/gameplay/LevelFixture.h"
#include "gameplay/SpikeController.h"
#include "hazards/BlockMovesHorizontal.h"
#include "hazards/BlockMovesVertical.h"
#include "hazards/PatrolScheme.h"
#include "hazards/SpikeHorizontal.h"
#include "hazards/SpikeVertical.h"

namespace gametest {
namespace {

TEST(PatrolSign, HalfAndBelowStartNegative) {
    const struct {
        float draw, sign;
    } cases[] = {{0.f, -1.f}, {0.25f, -1.f}, {0.5f, -1.f}, {0.50000006f, 1.f}, {1.f, 1.f}};
    for (const auto& c : cases) EXPECT_EQ(patrol::signFromDraw(c.draw), c.sign) << c.draw;
}

// The four movers differ only in their axis; each test runs for all of them.
template <class M> struct MoverAxis;
template <> struct MoverAxis<SpikeHorizontal> { static Vec3 axis() { return {0.f, 0.f, 1.f}; } };
template <> struct MoverAxis<BlockMovesHorizontal> { static Vec3 axis() { return {0.f, 0.f, 1.f}; } };
template <> struct MoverAxis<SpikeVertical> { static Vec3 axis() { return {1.f, 0.f, 0.f}; } };
template <> struct MoverAxis<BlockMovesVertical> { static Vec3 axis() { return {1.f, 0.f, 0.f}; } };

template <class M>
class Mover : public GameTest {
protected:
    // A floating body of mass 2 with the mover on it, far from anything it could touch.
    M* mover() {
        SceneObject& o = activeScene().createObject("Mover");
        m_body = o.addComponent<RigidBody>();
        m_body->mass = kMass;
        m_body->useGravity = false;
        m_body->freezeRotation = true;
        o.addComponent<BoxCollider>();
        return o.addComponent<M>();
    }
    float along() const { return dot(m_body->velocity(), MoverAxis<M>::axis()); }
    static constexpr float kMass = 2.f;
    RigidBody* m_body = nullptr;
};

using MoverTypes = ::testing::Types<SpikeHorizontal, SpikeVertical, BlockMovesHorizontal, BlockMovesVertical>;
TYPED_TEST_SUITE(Mover, MoverTypes);

TYPED_TEST(Mover, StartsAlongItsAxisWithTheDefaults) {
    TypeParam* m = this->mover();
    EXPECT_EQ(m->PATROL_FORCE, 1500.f);
    EXPECT_TRUE(m->patrol);
    EXPECT_EQ(m->direction(), Vec3(0.f));  // until the first frame
    this->steps(1);
    const Vec3 d = m->direction();
    const Vec3 axis = MoverAxis<TypeParam>::axis();
    EXPECT_TRUE(d == axis || d == -axis);
}

TYPED_TEST(Mover, At60FpsTurnsInTheFrameTheLegReachesOneSecond) {
    TypeParam* m = this->mover();
    this->steps(59, 1.f / 60.f);
    const Vec3 start = m->direction();
    EXPECT_NEAR(m->patrolTimer(), 59.f / 60.f, 1e-5f);
    // No new force, one step: every force added so far acts, 25 N per frame for 59 frames.
    m->patrol = false;
    this->steps(1, kStep);
    EXPECT_NEAR(this->along(), dot(start, MoverAxis<TypeParam>::axis()) * 25.f * 59.f * kStep / this->kMass, 1e-3f);
    m->patrol = true;
    this->steps(1, 1.f / 60.f);
    EXPECT_EQ(m->direction(), -start);
    EXPECT_EQ(m->patrolTimer(), 0.f);
}

TYPED_TEST(Mover, TurningFrameZeroesTheVelocityAndPushesTheNewWay) {
    TypeParam* m = this->mover();
    // One physics step per frame: each frame's force (1500 · h = 30 N) acts in the next frame's step.
    const float dvPerStep = 1500.f * kStep * kStep / this->kMass;
    this->steps(49);
    const float sign = dot(m->direction(), MoverAxis<TypeParam>::axis());
    EXPECT_NEAR(this->along(), sign * 48.f * dvPerStep, 1e-3f);
    this->steps(1);  // the 50th frame: one second, a turn
    EXPECT_EQ(dot(m->direction(), MoverAxis<TypeParam>::axis()), -sign);
    EXPECT_EQ(this->m_body->velocity(), Vec3(0.f));
    this->steps(1);
    EXPECT_NEAR(this->along(), -sign * dvPerStep, 1e-5f);
}

TYPED_TEST(Mover, AFrameLongerThanTheLegTurnsOnce) {
    TypeParam* m = this->mover();
    this->steps(1);
    const Vec3 start = m->direction();
    this->steps(1, 2.5f);
    EXPECT_EQ(m->direction(), -start);
    EXPECT_EQ(m->patrolTimer(), 0.f);  // the excess is dropped
}

TYPED_TEST(Mover, SwitchedOffItCoastsAndResumesWhereItStopped) {
    TypeParam* m = this->mover();
    this->steps(20);
    m->patrol = false;
    this->steps(1);  // the last force acts
    const Vec3 v = this->m_body->velocity();
    const float timer = m->patrolTimer();
    const Vec3 d = m->direction();
    ASSERT_NE(v, Vec3(0.f));
    this->steps(80);  // far past a leg: no turn, no brake
    EXPECT_NEAR(distance(this->m_body->velocity(), v), 0.f, 1e-5f);
    EXPECT_EQ(m->patrolTimer(), timer);
    EXPECT_EQ(m->direction(), d);
    m->patrol = true;
    this->steps(50 - 20 - 1);
    EXPECT_EQ(m->direction(), d);
    this->steps(1);
    EXPECT_EQ(m->direction(), -d);
}

TYPED_TEST(Mover, LooksUpItsBodyAtEachUse) {
    // A body added after the first frame is the one pushed.
    SceneObject& o = activeScene().createObject("Late");
    auto* m = o.addComponent<TypeParam>();
    m->patrol = false;
    this->steps(1);
    auto* body = o.addComponent<RigidBody>();
    body->useGravity = false;
    m->patrol = true;
    this->steps(2);
    EXPECT_GT(magnitude(body->velocity()), 0.f);
}

class SpikeOnAMover : public GameTest {};

TEST_F(SpikeOnAMover, EndsTheLevelLikeAnySpike) {
    Level L = level();  // the avatar rests at the origin
    SceneObject& mover = activeScene().createObject("Spike Mover");
    mover.setPosition(Vec3(10.f, 0.f, 0.f));
    auto* body = mover.addComponent<RigidBody>();
    body->useGravity = false;
    body->mass = 10.f;  // 3 u/s² along its axis: 1.5 units a leg
    SceneObject& blade = activeScene().createObject("Blade", &mover);
    auto* trigger = blade.addComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = Vec3(0.6f);
    blade.addComponent<SpikeController>();
    auto* spike = mover.addComponent<SpikeVertical>();
    steps(1);
    // A mover swings between its start and 1.5 units the way it drew: start it that far from the avatar.
    mover.setPosition(-spike->direction() * 1.5f);
    for (int i = 0; i < 100 && timeScale() != 0.f; ++i) steps(1);
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_TRUE(L.adButton->activeSelf());  // the revive offer of a lost level
}

}  // namespace
}  // namespace gametest
