// Projectiles: straight and homing flight, their ends, hits that damage only the target, projectiles
// passing through one another, and the beam's ray, its shield and its timer.
#include "CombatFixture.h"

namespace combattest {
namespace {

using Projectiles = CombatTest;

SceneObject& fire(const TemplateRef& tpl, SceneObject& launcher, SceneObject* target, int damage = 10, float attackSpeed = 0.5f) {
    SceneObject& p = instantiate(*tpl, launcher.position(), Quat(1.f, 0.f, 0.f, 0.f));
    p.getComponent<BaseProjectile>()->FireProjectile(&launcher, target, damage, attackSpeed);
    return p;
}

TEST_F(Projectiles, NormalFliesStraightAndEndsAfterTenSeconds) {
    SceneObject& launcher = activeScene().createObject("Spawn");
    SceneObject& target = activeScene().createObject("Target");
    target.setPosition(Vec3(0.f, 0.f, 100.f));
    SceneObject& p = fire(projectileTemplate<NormalProjectile>(5.f), launcher, &target);
    Ref<SceneObject> pr = p.ref();
    steps(50);
    target.setPosition(Vec3(100.f, 0.f, 0.f));  // it does not follow
    steps(50);
    EXPECT_NEAR(pr->position().z, 10.f, 1e-3f);
    EXPECT_NEAR(pr->position().x, 0.f, 1e-6f);
    steps(399);
    EXPECT_TRUE(pr);
    steps(2);
    EXPECT_FALSE(pr);

    // Launcher and target together: no direction, it stays put until its time is up.
    SceneObject& q = fire(projectileTemplate<NormalProjectile>(5.f), launcher, &launcher);
    EXPECT_EQ(q.getComponent<NormalProjectile>()->direction(), Vec3(0.f));
    steps(20);
    EXPECT_TRUE(approxEqual(q.position(), launcher.position()));

    // Without a present target it never moves and has no timed end.
    SceneObject& idle = fire(projectileTemplate<NormalProjectile>(5.f), launcher, nullptr);
    EXPECT_FALSE(idle.getComponent<NormalProjectile>()->fired());
}

TEST_F(Projectiles, TrackingFinishesAtTheLastSeenPositionWhenItsTargetGoes) {
    SceneObject& launcher = activeScene().createObject("Spawn");
    SceneObject& target = activeScene().createObject("Target");
    target.setPosition(Vec3(0.f, 0.f, 2.f));
    Ref<SceneObject> p = fire(projectileTemplate<TrackingProjectile>(5.f), launcher, &target).ref();
    steps(10);  // 1 unit flown
    target.setPosition(Vec3(0.f, 1.f, 2.f));
    steps(1);
    EXPECT_EQ(p->getComponent<TrackingProjectile>()->lastKnownPosition(), Vec3(0.f, 1.f, 2.f));
    destroy(target);
    int frames = 0;
    while (p && !approxEqual(p->position(), Vec3(0.f, 1.f, 2.f)) && frames < 200) {
        steps(1);
        ++frames;
    }
    ASSERT_TRUE(p);
    EXPECT_TRUE(approxEqual(p->position(), Vec3(0.f, 1.f, 2.f)));
    steps(1);
    EXPECT_FALSE(p);  // gone on the frame after arriving
}

TEST_F(Projectiles, UsedUpByAnythingButOnlyTheTargetIsDamaged) {
    std::vector<Seen> seen, bystander;
    SceneObject& launcher = activeScene().createObject("Spawn");
    SceneObject& target = damageable("Target", Vec3(0.f, 0.f, 6.f), 100, "Enemy", &seen);
    SceneObject& inTheWay = damageable("In The Way", Vec3(0.f, 0.f, 3.f), 100, "Enemy", &bystander);
    steps(1);
    Ref<SceneObject> first = fire(projectileTemplate<NormalProjectile>(5.f), launcher, &target, 25).ref();
    steps(50);
    EXPECT_FALSE(first);  // ended on the one in the way, which is not its target
    EXPECT_TRUE(bystander.empty());
    EXPECT_TRUE(seen.empty());

    inTheWay.setPosition(Vec3(50.f, 0.f, 0.f));
    Ref<SceneObject> second = fire(projectileTemplate<TrackingProjectile>(5.f), launcher, &target, 25).ref();
    steps(80);
    EXPECT_FALSE(second);
    ASSERT_EQ(seen.size(), 2u);  // DAMAGED, then Health's HEALTHCHANGED
    EXPECT_EQ(seen[0].type, MessageType::DAMAGED);
    EXPECT_EQ(seen[0].go, &launcher);
    EXPECT_EQ(seen[0].a, 25);
    EXPECT_EQ(target.getComponent<Health>()->curHealth(), 75);
}

TEST_F(Projectiles, TwoProjectilesPassThroughEachOther) {
    SceneObject& from = activeScene().createObject("From");
    SceneObject& to = activeScene().createObject("To");
    to.setPosition(Vec3(0.f, 0.f, 10.f));
    Ref<SceneObject> a = fire(projectileTemplate<NormalProjectile>(5.f), from, &to).ref();
    Ref<SceneObject> b = fire(projectileTemplate<NormalProjectile>(5.f), to, &from).ref();
    steps(100);  // they meet at z = 5 after 1 s
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NEAR(a->position().z, 10.f, 0.1f);
    EXPECT_NEAR(b->position().z, 0.f, 0.1f);
}

class Beams : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        launcher = &activeScene().createObject("Spawn");  // at the origin, facing +z
        target = &damageable("Target", Vec3(0.f, 0.f, 5.f), 1000, "Enemy", &seen);
        steps(1);
        beam = &instantiate(*beamTemplate(10.f), Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
        beam->getComponent<BeamProjectile>()->FireProjectile(launcher, target, 7, 0.5f);
    }
    int hits() const {
        int n = 0;
        for (auto& s : seen) n += s.type == MessageType::DAMAGED;
        return n;
    }
    SceneObject* launcher = nullptr;
    SceneObject* target = nullptr;
    SceneObject* beam = nullptr;
    std::vector<Seen> seen;
};

TEST_F(Beams, TicksOnTheFirstFrameAtOrPastItsPeriodWithoutCarry) {
    auto* line = beam->getComponent<LineRenderer>();
    EXPECT_EQ(line->end, Vec3(0.f, 0.f, 10.f));  // full length, through the target
    // 0.15 s frames: 0.15, 0.30, 0.45, 0.60 -> tick and restart from 0 (the 0.10 beyond is dropped).
    steps(3, 0.15f);
    EXPECT_EQ(hits(), 0);
    steps(1, 0.15f);
    EXPECT_EQ(hits(), 1);
    steps(3, 0.15f);
    EXPECT_EQ(hits(), 1);
    steps(1, 0.15f);
    EXPECT_EQ(hits(), 2);
    EXPECT_EQ(seen.back().type, MessageType::HEALTHCHANGED);
    EXPECT_EQ(seen.back().b, 1000 - 14);

    // Turned away for 2 s: on the first frame the ray meets the target again it deals damage at once.
    launcher->setRotation(lookRotation(Vec3(1.f, 0.f, 0.f)));
    steps(100);
    EXPECT_EQ(hits(), 2);
    EXPECT_TRUE(approxEqual(line->end, Vec3(10.f, 0.f, 0.f)));  // the line swings with the launcher
    launcher->setRotation(Quat(1.f, 0.f, 0.f, 0.f));
    steps(1);
    EXPECT_EQ(hits(), 3);
}

TEST_F(Beams, AWallShieldsTheTarget) {
    SceneObject& wall = activeScene().createObject("Wall");
    wall.setPosition(Vec3(0.f, 0.f, 2.5f));
    wall.addComponent<BoxCollider>()->size = Vec3(3.f, 3.f, 0.2f);
    steps(200);
    EXPECT_EQ(hits(), 0);
    EXPECT_EQ(beam->getComponent<LineRenderer>()->end, Vec3(0.f, 0.f, 10.f));  // still drawn at full length
    destroy(wall);
    steps(2);
    EXPECT_EQ(hits(), 1);
}

}  // namespace
}  // namespace combattest
