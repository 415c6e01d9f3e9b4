// Trigger and collision events: enter once, stay every later step, leave once; both sides told;
// gone colliders tell nothing more; which pairs report what.
#include <regex>

#include "PhysicsTestKit.h"
#include "engine/physics/CapsuleCollider.h"

namespace physics_test {
namespace {

// How the thing that passes through the trigger box is made and moved.
enum class Mover {
    DynamicBody,         // velocity, gravity off
    KinematicTransform,  // kinematic body, its transform moved by game code
    KinematicMove,       // kinematic body moved with movePosition
    StaticCollider,      // a collider without a body, its transform moved by game code
    TriggerOnKinematic,  // a trigger riding a kinematic body: trigger against trigger
    TriggerChildOfBody,  // a trigger on a child of a dynamic body, passing a solid box
};

// The box is solid in just one row, where the sphere on the child is the trigger instead. Each
// pair has a trigger on at least one side, or the pass would be a solid collision with other
// events.
struct PassCase {
    const char* name;
    Mover mover;
    bool boxIsTrigger;
};

class TriggerPass : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

constexpr Vec3 kDelta{0.1f, 0.f, 0.f};  // per step: 5 units/s

// Sends a small sphere from x = -2 to x = 2 through the box in 40 steps and expects the same
// sequence of events from every way of moving it. Both journals are attached before the first
// step, so nothing is missed.
TEST_P(TriggerPass, EnterOnceThenStayEveryStepThenLeaveOnce) {
    const PassCase& pc = GetParam();
    SceneObject& box = make("Box");
    auto* boxCol = box.addComponent<BoxCollider>();
    boxCol->isTrigger = pc.boxIsTrigger;

    SceneObject& mover = make("Mover", {-2.f, 0.f, 0.f});
    SceneObject* colliderObject = &mover;
    RigidBody* rb = nullptr;
    if (pc.mover == Mover::TriggerChildOfBody) {
        // The collider sits on the child while the body stays on the parent. In this row the
        // contact's object and body therefore differ; in the other rows both are the mover.
        colliderObject = &scene().createObject("Sensor", &mover);
        colliderObject->setLocalPosition({0.f, 0.f, 0.f});
    }
    auto* sphere = colliderObject->addComponent<SphereCollider>();
    sphere->radius = 0.25f;
    sphere->isTrigger = pc.mover == Mover::TriggerOnKinematic || pc.mover == Mover::TriggerChildOfBody;
    if (pc.mover != Mover::StaticCollider) {
        rb = mover.addComponent<RigidBody>();
        rb->useGravity = false;
        rb->isKinematic = pc.mover == Mover::KinematicTransform || pc.mover == Mover::KinematicMove || pc.mover == Mover::TriggerOnKinematic;
        // 0.1 units in a 0.02 s step is 5 units/s, so the simulation alone covers the distance
        // that the other movers are given step by step.
        if (!rb->isKinematic) rb->setVelocity(kDelta / kStep);
    }
    Journal& boxLog = watch(box);
    Journal& moverLog = watch(*colliderObject);

    const uint64_t first = frame() + 1;
    for (int i = 0; i < 40; ++i) {
        // A mover gets one kDelta before its step. The dynamic ones match neither condition and
        // run on their velocity.
        if (pc.mover == Mover::KinematicTransform || pc.mover == Mover::StaticCollider) mover.translate(kDelta);
        if (pc.mover == Mover::KinematicMove || pc.mover == Mover::TriggerOnKinematic) rb->movePosition(rb->position() + kDelta);
        engine().step(kStep);
    }
    // Asks for silence at both ends, one enter, at least five unbroken stays and one leave. The
    // exact frames stay open, so a mover that touches a step earlier or later still passes, while
    // a second enter or a gap among the stays fails.
    const std::regex once("-+ES{5,}L-+");
    std::string seenByBox = boxLog.pattern(first, frame());
    std::string seenByMover = moverLog.pattern(first, frame());
    EXPECT_TRUE(std::regex_match(seenByBox, once)) << seenByBox;
    EXPECT_EQ(seenByMover, seenByBox);  // both sides, in the same steps
    // 40 steps of 0.1 from -2 end at 2. A solid response would have held back the dynamic movers,
    // so this also shows that a trigger contact does not push.
    EXPECT_NEAR(mover.position().x, -2.f + 40 * kDelta.x, 1e-3f);

    // What each side is told about the other.
    ASSERT_FALSE(boxLog.entries.empty());
    const Contact& c = boxLog.entries.front().contact;
    EXPECT_EQ(c.collider, sphere);
    EXPECT_EQ(c.object, colliderObject);
    // The body's owner, or the collider's own object when there is no body: the parent for the
    // sensor child, and the mover itself for StaticCollider. The box below has no body either, so
    // it is reported as its own.
    EXPECT_EQ(c.body, &mover);
    EXPECT_EQ(c.ownCollider, boxCol);
    const Contact& m = moverLog.entries.front().contact;
    EXPECT_EQ(m.collider, boxCol);
    EXPECT_EQ(m.object, &box);
    EXPECT_EQ(m.body, &box);
    EXPECT_EQ(m.ownCollider, sphere);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPass,
                         ::testing::Values(PassCase{"DynamicBody", Mover::DynamicBody, true},
                                           PassCase{"KinematicTransform", Mover::KinematicTransform, true},
                                           PassCase{"KinematicMove", Mover::KinematicMove, true},
                                           PassCase{"StaticCollider", Mover::StaticCollider, true},
                                           PassCase{"TriggerOnKinematic", Mover::TriggerOnKinematic, true},
                                           PassCase{"TriggerChildOfBody", Mover::TriggerChildOfBody, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- gone colliders ----

enum class GoneBy { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider, DisableTrigger };

struct GoneCase {
    const char* name;
    GoneBy how;
};

class GoneInside : public PhysicsTest, public ::testing::WithParamInterface<GoneCase> {};

// Lets a ball rest inside a trigger zone until both sides have an enter and two stays, then takes
// one side away in one of five ways. The side that remains must hear the end of the contact once,
// and the side that went must hear nothing.
TEST_P(GoneInside, TheOtherSideHearsOneLeaveAndThenNothing) {
    SceneObject& zone = make("Zone");
    auto* zoneCol = zone.addComponent<BoxCollider>();
    zoneCol->isTrigger = true;
    zoneCol->size = Vec3(4.f);
    SceneObject& b = ball("Ball", {0.f, 0.f, 0.f});
    body(b).useGravity = false;
    Journal& zoneLog = watch(zone);
    Journal& ballLog = watch(b);
    steps(3);
    ASSERT_EQ(zoneLog.pattern(1, 3), "ESS");

    auto* sphere = b.getComponent<SphereCollider>();
    // The first frame after the change. Patterns from here on leave out the stays of frames 2 and
    // 3, which are legitimate.
    const uint64_t at = frame() + 1;
    switch (GetParam().how) {
        case GoneBy::DisableCollider: sphere->setEnabled(false); break;
        case GoneBy::DeactivateObject: b.setActive(false); break;
        case GoneBy::DestroyObject: destroy(b); break;
        case GoneBy::DestroyCollider: destroy(*sphere); break;
        case GoneBy::DisableTrigger: zoneCol->setEnabled(false); break;
    }
    steps(5);
    // The zone is the side that goes only in DisableTrigger. In the other four cases it is the
    // ball, so the roles of the two journals swap.
    const bool zoneWent = GetParam().how == GoneBy::DisableTrigger;
    Journal& told = zoneWent ? ballLog : zoneLog;
    Journal& gone = zoneWent ? zoneLog : ballLog;
    EXPECT_EQ(told.count("leave"), 1);
    // The frame of the leave is not fixed, but no stay may appear from the first step after the
    // change.
    EXPECT_EQ(told.pattern(at, frame()).find('S'), std::string::npos) << told.pattern(at, frame());
    EXPECT_EQ(told.count("enter"), 1);
    EXPECT_EQ(gone.count("leave"), 0);  // the side that went is not told
    EXPECT_EQ(gone.pattern(at, frame()), "-----");
    const Contact& leave = told.entries.back().contact;
    // The survivor's collider is its own and the gone one is the other. The cast gives both arms
    // of the conditional a common type. After the destroying cases sphere serves only as an
    // address to compare and must not be dereferenced.
    EXPECT_EQ(leave.ownCollider, zoneWent ? static_cast<Component*>(sphere) : zoneCol);
    EXPECT_EQ(leave.collider, zoneWent ? static_cast<Component*>(zoneCol) : sphere);
}

INSTANTIATE_TEST_SUITE_P(Ways, GoneInside,
                         ::testing::Values(GoneCase{"DisableCollider", GoneBy::DisableCollider},
                                           GoneCase{"DeactivateObject", GoneBy::DeactivateObject},
                                           GoneCase{"DestroyObject", GoneBy::DestroyObject},
                                           GoneCase{"DestroyCollider", GoneBy::DestroyCollider},
                                           GoneCase{"DisableTrigger", GoneBy::DisableTrigger}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DisabledCollidersReportNothingAndReenablingEntersAgain) {
    SceneObject& zone = make("Zone");
    auto* zoneCol = zone.addComponent<BoxCollider>();
    zoneCol->isTrigger = true;
    SceneObject& b = ball("Ball", {0.f, 0.f, 0.f});
    body(b).useGravity = false;
    auto* sphere = b.getComponent<SphereCollider>();
    // Disabled before the first step, so the overlap exists in space but is not reported. Once
    // enabled, the contact must begin with an enter at frame 6, not continue as a stay.
    sphere->setEnabled(false);
    Journal& zoneLog = watch(zone);
    steps(5);
    EXPECT_TRUE(zoneLog.entries.empty());
    sphere->setEnabled(true);
    steps(2);
    EXPECT_EQ(zoneLog.pattern(6, 7), "ES");
}

TEST_F(PhysicsTest, DestroyingInsideAnEnterCallbackStopsLaterEvents) {
    // A pick-up that removes itself on the first touch, as a coin or a key does.
    static int enters;
    // A static keeps its value when the test is repeated in one process, so each run has to start
    // from zero.
    enters = 0;
    // A local class cannot use the automatic variables of the function around it, which is why the
    // counter is static.
    struct SelfRemoving : Component {
        void onTriggerEnter(const Contact&) override {
            ++enters;
            destroy(object());
        }
    };
    SceneObject& key = make("Key");
    key.addComponent<BoxCollider>()->isTrigger = true;
    key.addComponent<SelfRemoving>();
    SceneObject& b = ball("Ball", {0.f, 0.f, 0.f});
    body(b).useGravity = false;
    Journal& ballLog = watch(b);
    steps(4);
    EXPECT_EQ(enters, 1);
    // The ball hears the enter of the same step, and the leave when the key's memory goes at the
    // end of that frame; then nothing.
    EXPECT_EQ(ballLog.pattern(1, 4), "(EL)---");
}

// ---- which pairs report what ----

enum class Kind { Dynamic, Kinematic, Static, StaticTrigger, KinematicTrigger };

// Both objects are held to the same two counts, so a row also says that events come in pairs, one
// for each side.
struct PairCase {
    const char* name;
    Kind a;  // moves toward b
    Kind b;
    int triggerEnters;
    int collisionEnters;
};

class PairKinds : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// Only the dynamic and the two kinematic kinds get a body; the static kinds are a bare collider,
// even when the test moves them. Gravity is off so that the test alone decides the motion.
SceneObject& makeOfKind(PhysicsTest&, Scene& s, const char* name, Kind k, Vec3 pos) {
    SceneObject& o = s.createObject(name);
    o.setPosition(pos);
    auto* col = o.addComponent<BoxCollider>();
    col->isTrigger = k == Kind::StaticTrigger || k == Kind::KinematicTrigger;
    if (k == Kind::Dynamic || k == Kind::Kinematic || k == Kind::KinematicTrigger) {
        auto* rb = o.addComponent<RigidBody>();
        rb->useGravity = false;
        rb->isKinematic = k != Kind::Dynamic;
    }
    return o;
}

// Drives A toward B for 30 steps and compares how many enters and collisions each side heard. A
// translated A ends at -2 + 30 * 0.06 = -0.2, still short of B's centre.
TEST_P(PairKinds, ReportAsTheTableSays) {
    const PairCase& pc = GetParam();
    SceneObject& a = makeOfKind(*this, scene(), "A", pc.a, {-2.f, 0.f, 0.f});
    SceneObject& b = makeOfKind(*this, scene(), "B", pc.b, {0.f, 0.f, 0.f});
    Journal& aLog = watch(a);
    Journal& bLog = watch(b);
    for (int i = 0; i < 30; ++i) {
        // 3 units/s over a 0.02 s step is the same 0.06 as the translation below. It is set again
        // before each step because a collision would otherwise slow A down; the repeated pressing
        // must still count as one collision.
        if (pc.a == Kind::Dynamic) body(a).setVelocity({3.f, 0.f, 0.f});
        else a.translate({0.06f, 0.f, 0.f});
        engine().step(kStep);
    }
    EXPECT_EQ(aLog.count("enter"), pc.triggerEnters);
    EXPECT_EQ(aLog.count("collision"), pc.collisionEnters);
    EXPECT_EQ(bLog.count("enter"), pc.triggerEnters);
    EXPECT_EQ(bLog.count("collision"), pc.collisionEnters);
}

// Rows with a trigger on either side give one enter and no collision. Solid pairs collide only if
// one of them is dynamic; kinematic and static solids pass through each other unreported. The last
// row shows that a bodiless trigger meets static geometry once it is moved, unlike a trigger that
// stays still.
INSTANTIATE_TEST_SUITE_P(
    Table, PairKinds,
    ::testing::Values(PairCase{"DynamicVsStatic", Kind::Dynamic, Kind::Static, 0, 1},
                      PairCase{"DynamicVsKinematic", Kind::Dynamic, Kind::Kinematic, 0, 1},
                      PairCase{"DynamicVsDynamic", Kind::Dynamic, Kind::Dynamic, 0, 1},
                      PairCase{"DynamicVsStaticTrigger", Kind::Dynamic, Kind::StaticTrigger, 1, 0},
                      PairCase{"KinematicVsStaticTrigger", Kind::Kinematic, Kind::StaticTrigger, 1, 0},
                      PairCase{"StaticMoverVsStaticTrigger", Kind::Static, Kind::StaticTrigger, 1, 0},
                      PairCase{"TriggerVsTrigger", Kind::KinematicTrigger, Kind::StaticTrigger, 1, 0},
                      PairCase{"KinematicVsStatic", Kind::Kinematic, Kind::Static, 0, 0},
                      PairCase{"KinematicVsKinematic", Kind::Kinematic, Kind::Kinematic, 0, 0},
                      PairCase{"StaticMoverVsStatic", Kind::Static, Kind::Static, 0, 0},
                      PairCase{"StaticTriggerMoverVsStatic", Kind::StaticTrigger, Kind::Static, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Contacts are tracked per pair of colliders, not per pair of objects. Code that counts visitors
// by enters must therefore expect one object to arrive more than once.
TEST_F(PhysicsTest, AnObjectWithTwoCollidersIsInATriggerTwice) {
    SceneObject& zone = make("Zone");
    auto* zoneCol = zone.addComponent<BoxCollider>();
    zoneCol->isTrigger = true;
    zoneCol->size = Vec3(4.f);
    SceneObject& b = ball("Ball", {0.f, 0.f, 0.f});
    body(b).useGravity = false;
    // The second sphere of this object, shifted up by 0.5 but still well inside the zone, which
    // reaches 2 units from its centre.
    b.addComponent<SphereCollider>()->center = {0.f, 0.5f, 0.f};
    Journal& zoneLog = watch(zone);
    Journal& ballLog = watch(b);
    steps(2);
    // Brackets group the events of one frame: two enters in frame 1, two stays in frame 2.
    EXPECT_EQ(zoneLog.pattern(1, 2), "(EE)(SS)");
    EXPECT_EQ(ballLog.pattern(1, 2), "(EE)(SS)");
    EXPECT_NE(zoneLog.entries[0].contact.collider, zoneLog.entries[1].contact.collider);
}

// The body is on the parent and the only collider on its child. The zone hears a single enter
// naming the child as object and the parent as body, while the event reaches both the child and
// the parent.
TEST_F(PhysicsTest, AChildColliderReportsItsOwnObjectAndTellsTheBodysObjectToo) {
    SceneObject& zone = make("Zone");
    zone.addComponent<BoxCollider>()->isTrigger = true;
    SceneObject& avatar = make("Avatar", {0.f, 0.f, 0.f});
    auto* rb = avatar.addComponent<RigidBody>();
    rb->useGravity = false;
    SceneObject& feet = scene().createObject("Feet", &avatar);
    feet.setLocalPosition({0.f, -0.25f, 0.f});
    auto* feetCol = feet.addComponent<SphereCollider>();
    feetCol->radius = 0.25f;
    Journal& zoneLog = watch(zone);
    Journal& avatarLog = watch(avatar);
    Journal& feetLog = watch(feet);
    steps(1);
    ASSERT_EQ(zoneLog.count("enter"), 1);
    EXPECT_EQ(zoneLog.entries[0].contact.object, &feet);
    EXPECT_EQ(zoneLog.entries[0].contact.body, &avatar);
    EXPECT_EQ(zoneLog.entries[0].contact.collider, feetCol);
    EXPECT_EQ(feetLog.count("enter"), 1);
    EXPECT_EQ(avatarLog.count("enter"), 1);
    // The parent has no collider, so this field tells it which part of it was touched.
    EXPECT_EQ(avatarLog.entries[0].contact.ownCollider, feetCol);
}

// The ball starts in its resting place: the block's top is at 0.5 and the ball's centre half a
// unit above that. One second of contact must give a single collision, not one per step.
TEST_F(PhysicsTest, SwitchingASolidToATriggerWhileTouchingEntersAndLetsTheBallThrough) {
    SceneObject& block = make("Block");
    auto* blockCol = block.addComponent<BoxCollider>();
    blockCol->size = {4.f, 1.f, 4.f};
    SceneObject& b = ball("Ball", {0.f, 1.f, 0.f});
    Journal& ballLog = watch(b);
    steps(50);
    EXPECT_EQ(ballLog.count("collision"), 1);
    EXPECT_NEAR(b.position().y, 1.f, 0.05f);  // resting on the block
    // The collider is already in the simulation, so the switch goes through the setter; elsewhere
    // the isTrigger field is written before the first step.
    blockCol->setTrigger(true);
    steps(1);
    EXPECT_EQ(ballLog.count("enter"), 1);
    steps(60);
    // Below -1 the ball is clear of the block, whose underside is at -0.5, so the leave must have
    // come by now.
    EXPECT_LT(b.position().y, -1.f);  // fell through and out
    EXPECT_EQ(ballLog.count("leave"), 1);
}

// A body that sleeps no longer moves, yet its contact with a trigger has not ended. Code that
// relies on a stay in each step must keep getting it.
TEST_F(PhysicsTest, ABallAsleepInsideATriggerKeepsStaying) {
    ground();
    SceneObject& zone = make("Zone", {0.f, 0.5f, 0.f});
    auto* zoneCol = zone.addComponent<BoxCollider>();
    zoneCol->isTrigger = true;
    zoneCol->size = Vec3(3.f);  // it overlaps the ground too, which never moves: no events for that
    SceneObject& b = ball("Ball", {0.f, 0.5f, 0.f});
    Journal& zoneLog = watch(zone);
    steps(200);
    EXPECT_TRUE(body(b).isSleeping());
    EXPECT_EQ(zoneLog.count("enter"), 1);
    // One enter and 199 stays make exactly one event for each of the 200 steps, so sleep causes no
    // gap and the ground adds nothing.
    EXPECT_EQ(zoneLog.count("stay"), 199);
    EXPECT_EQ(zoneLog.count("leave"), 0);
}

// A turret's range turning on its centre covers the same space: it stays a still trigger, so the
// floor it overlaps never becomes a pair, while a zone that really moves starts meeting the floor.
TEST_F(PhysicsTest, ASphereTurningOnItsCentreHasNotMoved) {
    ground();
    // It reaches down to y = -1.5 and so overlaps the ground from the start. It spans x = -2 to 2
    // while the zone begins at x = 5, so the two never meet and each journal can hear only the
    // ground.
    SceneObject& range = make("Range", {0.f, 0.5f, 0.f});
    auto* r = range.addComponent<SphereCollider>();
    r->isTrigger = true;
    r->radius = 2.f;
    SceneObject& zone = make("Zone", {6.f, 0.5f, 0.f});
    auto* z = zone.addComponent<BoxCollider>();
    z->isTrigger = true;
    z->size = Vec3(2.f);
    Journal& rangeLog = watch(range);
    Journal& zoneLog = watch(zone);
    // Both triggers overlap the ground while standing still, and neither may report it.
    steps(2);
    for (int i = 0; i < 20; ++i) {
        // The angle is absolute, 5 degrees more each step up to 100. The transform really changes,
        // so comparing transforms alone would take this for a movement.
        range.setRotation(glm::angleAxis(glm::radians(5.f * float(i + 1)), Vec3(0.f, 1.f, 0.f)));
        // Steps of 0.01 are enough to count as moving. The pair with the ground then lasts, so 20
        // moves still give one enter.
        zone.setPosition({6.f, 0.5f, 0.01f * float(i + 1)});
        steps(1);
    }
    EXPECT_EQ(rangeLog.entries.size(), 0u);
    EXPECT_EQ(zoneLog.count("enter"), 1);  // the ground, once the zone has moved
}

}  // namespace
}  // namespace physics_test
