// 2D triggers on Box2D: enter once, then stay every step while touching; only trigger pairs.
#include "PhysicsTestKit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

namespace physics_test {
namespace {

// Slides a circle through a box and checks, step by step, when a touch is reported. The tests
// build their objects, attach a journal to those they observe, step the engine and read the events
// back, as a string with one place per frame or as a count. The pass runs once per table row,
// varying which side is the trigger. A touch that ends leaves no mark here: the string goes from S
// straight to a dash, with no leave between.
struct Case2D {
    const char* name;
    bool zoneTrigger;
    bool moverTrigger;
    bool reports;
};

class Pass2D : public PhysicsTest, public ::testing::WithParamInterface<Case2D> {};

TEST_P(Pass2D, EnterOnceThenStayWhileTouching) {
    SceneObject& zone = make("Checkpoint", {0.f, 0.f, 5.f});  // z plays no part in 2D
    auto* box = zone.addComponent<BoxCollider2D>();
    box->isTrigger = GetParam().zoneTrigger;
    SceneObject& mover = make("Player", {-2.f, 0.2f, 0.f});
    auto* circle = mover.addComponent<CircleCollider2D>();
    circle->radius = 0.25f;
    circle->isTrigger = GetParam().moverTrigger;
    Journal& zoneLog = watch(zone);
    Journal& moverLog = watch(mover);
    // Taken before the loop, so the pattern starts at the first moving step and has 40 places.
    const uint64_t first = frame() + 1;
    for (int i = 0; i < 40; ++i) {
        mover.translate({0.1f, 0.f, 0.f});
        engine().step(kStep);
    }
    const std::string seen = zoneLog.pattern(first, frame());
    if (!GetParam().reports) {
        EXPECT_EQ(seen, std::string(40, '-'));
        return;
    }
    // Touching from x = -0.75 to 0.75: fifteen steps, the first an enter.
    EXPECT_EQ(seen, std::string(12, '-') + "E" + std::string(14, 'S') + std::string(13, '-')) << seen;
    EXPECT_EQ(moverLog.pattern(first, frame()), seen);
    const Contact2D& c = zoneLog.entries.front().contact2d;
    EXPECT_EQ(c.collider, circle);
    EXPECT_EQ(c.object, &mover);
    EXPECT_EQ(c.ownCollider, box);
}

INSTANTIATE_TEST_SUITE_P(Table, Pass2D,
                         ::testing::Values(Case2D{"TriggerZone", true, false, true}, Case2D{"TriggerMover", false, true, true},
                                           Case2D{"BothTriggers", true, true, true}, Case2D{"BothSolid", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, Disabled2DCollidersReportNothingAndCollidersOfOneObjectNeverPair) {
    SceneObject& zone = make("Zone");
    auto* box = zone.addComponent<BoxCollider2D>();
    box->isTrigger = true;
    zone.addComponent<CircleCollider2D>();  // same object: no pair
    SceneObject& other = make("Other");
    auto* circle = other.addComponent<CircleCollider2D>();
    circle->setEnabled(false);
    Journal& zoneLog = watch(zone);
    steps(3);
    EXPECT_TRUE(zoneLog.entries.empty());
    circle->setEnabled(true);
    steps(2);
    // Frames 1 to 3 passed with the circle disabled, so enabling it gives an enter at frame 4, not
    // a stay.
    EXPECT_EQ(zoneLog.pattern(4, 5), "ES");
    destroy(other);
    steps(2);
    EXPECT_EQ(zoneLog.pattern(6, 7), "--");
}

TEST_F(PhysicsTest, TwoDCollidersScaleAndFollowTheirObject) {
    SceneObject& zone = make("Zone", {3.f, 0.f, 0.f});
    auto* box = zone.addComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->offset = {-1.f, 0.f};  // scaled with the object: the box reaches x = 3 - 2 - 1 = 0 .. 2
    zone.setLocalScale({2.f, 1.f, 1.f});
    SceneObject& p = make("P", {-0.4f, 0.f, 0.f});
    p.addComponent<CircleCollider2D>()->radius = 0.25f;
    Journal& log = watch(zone);
    steps(1);
    EXPECT_EQ(log.count("enter2d"), 0);
    // The circle now spans x = 0.25 to 0.75. With an unscaled offset the box would lie at 1 to 3
    // and this would miss it.
    p.setPosition({0.5f, 0.f, 0.f});
    steps(1);
    EXPECT_EQ(log.count("enter2d"), 1);
}

}  // namespace
}  // namespace physics_test
