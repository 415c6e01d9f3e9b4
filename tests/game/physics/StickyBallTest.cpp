// The sticky ball: absorbing "Sticky" triggers, the category check one period late and in scaled
// time, categories unlocked on their own, and the "Wall" rule with the child at index 2.
#include "game/physics/ConstructFixture.h"
#include "physics/CatBlocks.h"
#include "physics/stickyball.h"

namespace constructs_test {
namespace {

using constructs::CatBlock1;
using constructs::CatBlock2;
using constructs::CatBlock3;
using constructs::stickyball;

class StickyBall : public ConstructTest {
protected:
    // A ball of radius 0.5 at the origin with `ownChildren` plain children of its own.
    stickyball* ball(float size, int ownChildren = 2) {
        RigidBody* rb = body("Ball", Vec3(0.f), false, 0.5f);
        m_ball = &rb->object();
        for (int i = 0; i < ownChildren; ++i) point("Own " + std::to_string(i), Vec3(0.f), m_ball);
        auto* b = m_ball->addComponent<stickyball>();
        b->size = size;
        return b;
    }
    // A static box; `trigger` says whether it starts as a trigger.
    SceneObject& block(const std::string& name, Vec3 at, const char* tag, bool trigger) {
        SceneObject& o = point(name, at);
        o.setTag(tag);
        auto* box = o.addComponent<BoxCollider>();
        box->isTrigger = trigger;
        return o;
    }
    template <class Cat>
    SceneObject& catBlock(const std::string& name, Vec3 at) {
        SceneObject& o = block(name, at, "Sticky", false);
        o.addComponent<Cat>();
        return o;
    }
    static bool isTrigger(const SceneObject& o) { return o.getComponent<BoxCollider>()->isTrigger; }
    SceneObject* m_ball = nullptr;
};

TEST_F(StickyBall, AbsorbsAStickyTriggerItTouches) {
    stickyball* b = ball(1.f);
    m_ball->setLocalScale(Vec3(1.f, 2.f, 3.f));
    SceneObject& cube = block("Cube", Vec3(0.6f, 0.f, 0.f), "Sticky", true);
    cube.setLocalScale(Vec3(0.5f));
    const Vec3 worldBefore = cube.position();
    steps(1);
    EXPECT_FLOAT_EQ(b->size, 1.01f);
    expectNear(m_ball->localScale(), Vec3(1.01f, 2.01f, 3.01f), 1e-6f);
    EXPECT_EQ(cube.parent(), m_ball);
    EXPECT_EQ(m_ball->child(2), &cube);  // appended after the ball's own children
    EXPECT_FALSE(cube.getComponent<BoxCollider>()->enabled());
    expectNear(cube.position(), worldBefore, 1e-5f);
    expectNear(cube.lossyScale(), Vec3(0.5f), 1e-5f);
    // From now on it scales with the ball.
    m_ball->setLocalScale(m_ball->localScale() * 2.f);
    expectNear(cube.lossyScale(), Vec3(1.f), 1e-5f);
}

TEST_F(StickyBall, TakesNothingWithoutSizeOrTheStickyTag) {
    struct Case {
        float size;
        const char* tag;
    };
    for (const Case c : {Case{0.f, "Sticky"}, Case{-1.f, "Sticky"}, Case{1.f, "Untagged"}, Case{1.f, "Wall"}}) {
        resetAll();
        physics();
        stickyball* b = ball(c.size);
        SceneObject& cube = block("Cube", Vec3(0.6f, 0.f, 0.f), c.tag, true);
        steps(3);
        EXPECT_EQ(cube.parent(), nullptr) << c.size << " " << c.tag;
        EXPECT_TRUE(cube.getComponent<BoxCollider>()->enabled());
        EXPECT_FLOAT_EQ(b->size, c.size);
    }
}

TEST_F(StickyBall, TwoCollidersOfTheBallTakeAnObjectOnce) {
    stickyball* b = ball(1.f);
    // A trigger riding on the ball reaches the cube in the same step as the ball's own sphere.
    auto* extra = point("Reach", Vec3(0.f), m_ball).addComponent<SphereCollider>();
    extra->radius = 0.7f;
    extra->isTrigger = true;
    block("Cube", Vec3(0.6f, 0.f, 0.f), "Sticky", true);
    steps(2);
    EXPECT_FLOAT_EQ(b->size, 1.01f);
}

TEST_F(StickyBall, ThresholdsTakeEffectOnePeriodLateAndInScaledTime) {
    stickyball* b = ball(2.f);
    b->frequency = 0.5f;
    b->categorySize1 = 2.f;  // met from the start: size ≥ threshold
    SceneObject& far = catBlock<CatBlock1>("Far", Vec3(10.f, 0.f, 0.f));
    far.getComponent<BoxCollider>()->isTrigger = true;
    steps(1);  // first frame: the first run makes every block solid, whatever the size
    EXPECT_FALSE(isTrigger(far));
    EXPECT_TRUE(b->unlocked1());
    // Paused, the wait holds however long it lasts.
    setTimeScale(0.f);
    steps(100);
    EXPECT_FALSE(isTrigger(far));
    setTimeScale(1.f);
    steps(23);  // 0.46 s of the 0.5 s wait
    EXPECT_FALSE(isTrigger(far));
    steps(2);   // the wait ends within the 25th or 26th frame (the clock adds float frame times)
    steps(1);
    EXPECT_TRUE(isTrigger(far));
}

TEST_F(StickyBall, EachCategoryUnlocksOnItsOwnComparison) {
    stickyball* b = ball(2.f);
    b->categorySize1 = 5.f;  // not met, though the higher categories are
    b->categorySize2 = 2.f;
    b->categorySize3 = 1.f;
    SceneObject& one = catBlock<CatBlock1>("One", Vec3(10.f, 0.f, 0.f));
    SceneObject& two = catBlock<CatBlock2>("Two", Vec3(20.f, 0.f, 0.f));
    // The first collider among the descendants when the block has none of its own.
    SceneObject& three = point("Three", Vec3(30.f, 0.f, 0.f));
    three.addComponent<CatBlock3>();
    SceneObject& shell = point("Shell", Vec3(30.f, 0.f, 0.f), &three);
    shell.addComponent<BoxCollider>();
    steps(1 + 52);  // the second run, one period (50 frames) after the first
    EXPECT_FALSE(isTrigger(one));
    EXPECT_TRUE(isTrigger(two));
    EXPECT_TRUE(isTrigger(shell));
    // Growing past the first threshold unlocks it at the run after the next.
    b->size = 5.f;
    steps(52);  // the next run applies the old flag, then unlocks
    EXPECT_FALSE(isTrigger(one));
    steps(52);
    EXPECT_TRUE(isTrigger(one));
}

TEST_F(StickyBall, AnUnlockedBlockIsAbsorbedALockedOneStopsTheBall) {
    stickyball* b = ball(1.f);
    b->categorySize2 = 1.f;
    b->frequency = 0.2f;
    RigidBody* rb = m_ball->getComponent<RigidBody>();
    SceneObject& big = catBlock<CatBlock2>("Big", Vec3(0.9f, 0.f, 0.f));
    steps(1);
    rb->setVelocity(Vec3(1.f, 0.f, 0.f));  // pressing into the solid block
    steps(5);
    EXPECT_EQ(big.parent(), nullptr);
    EXPECT_LT(m_ball->position().x, 0.45f);
    steps(10);  // the second run (0.2 s) makes it a trigger; the touching ball takes it in
    EXPECT_EQ(big.parent(), m_ball);
    EXPECT_FLOAT_EQ(b->size, 1.01f);
}

TEST_F(StickyBall, AWallBreaksAndTakesTheChildAtIndexTwo) {
    struct Case {
        int ownChildren;
        int childrenLeft;
    };
    for (const Case c : {Case{3, 2}, Case{4, 3}, Case{2, 2}, Case{0, 0}}) {
        resetAll();
        physics();
        ball(1.f, c.ownChildren);
        std::string third = c.ownChildren > 2 ? m_ball->child(2)->name() : "";
        SceneObject& wall = block("Wall", Vec3(1.f, 0.f, 0.f), "Wall", false);
        m_ball->getComponent<RigidBody>()->setVelocity(Vec3(5.f, 0.f, 0.f));
        steps(10);
        EXPECT_EQ(findObject("Wall"), nullptr) << c.ownChildren;
        (void)wall;
        EXPECT_EQ(m_ball->childCount(), c.childrenLeft) << c.ownChildren;
        for (SceneObject* child : m_ball->children()) EXPECT_NE(child->name(), third);
    }
}

}  // namespace
}  // namespace constructs_test
