// The range checker and the brain: who is listed, and whom each strategy picks (ties to the first to
// enter, WEAKEST and STRONGEST by maxHealth, candidates without Health, candidates that are gone).
#include "CombatFixture.h"

namespace combattest {
namespace {

class TurretBrain : public CombatTest {
protected:
    // A turret far from anything else, with a template that is never fired (field of view 0).
    Turret idleTurret(std::vector<std::string> tags = {"Enemy"}) {
        Turret t = turret(Vec3(0.f), std::move(tags), projectileTemplate<NormalProjectile>());
        t.shooter->fieldOfView = 0.f;
        return t;
    }
    SceneObject& candidate(const std::string& name, Vec3 at, int maxHealth = 100, const std::string& tag = "Enemy") {
        return damageable(name, at, maxHealth, tag);
    }
};

TEST_F(TurretBrain, ListsTaggedCollidersInOrderOfEntry) {
    Turret t = idleTurret({"Enemy", "Player"});
    SceneObject& a = candidate("A", Vec3(3.f, 0.f, 0.f));
    SceneObject& stranger = candidate("Stranger", Vec3(2.f, 0.f, 0.f), 100, "Untagged");
    steps(2);
    SceneObject& b = candidate("B", Vec3(-3.f, 0.f, 0.f), 100, "Player");
    // B carries a second collider: it is listed once per collider.
    b.addComponent<BoxCollider>();
    steps(2);
    auto& list = t.range->GetValidTargets();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].get(), &a);
    EXPECT_EQ(list[1].get(), &b);
    EXPECT_EQ(list[2].get(), &b);
    EXPECT_FALSE(t.range->InRange(&stranger));

    // Leaving: one entry per collider that leaves; an object never listed changes nothing.
    stranger.setPosition(Vec3(50.f, 0.f, 0.f));
    steps(2);
    EXPECT_EQ(list.size(), 3u);
    b.getComponent<BoxCollider>()->setEnabled(false);
    steps(2);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(t.range->InRange(&b));
    b.setPosition(Vec3(50.f, 0.f, 0.f));
    steps(2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(t.range->InRange(&b));
}

TEST_F(TurretBrain, StrategiesAndTies) {
    struct Case {
        TurretAi::AiStates state;
        const char* chosen;
    };
    // A and B stand at the same distance (A entered first); C is nearer, D further; maxHealth: A 50, B 40,
    // C 50, D 60; A is hurt (current 10), which does not count.
    const Case cases[] = {{TurretAi::AiStates::NEAREST, "C"},
                          {TurretAi::AiStates::FURTHEST, "D"},
                          {TurretAi::AiStates::WEAKEST, "B"},
                          {TurretAi::AiStates::STRONGEST, "D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        resetAll();
        AudioSystem::useSilent();
        physics();
        Turret t = idleTurret();
        t.ai->aiState = c.state;
        SceneObject& a = candidate("A", Vec3(4.f, 0.f, 0.f), 50);
        steps(1);
        candidate("B", Vec3(-4.f, 0.f, 0.f), 40);
        steps(1);
        candidate("C", Vec3(0.f, 0.f, 2.f), 50);
        candidate("D", Vec3(0.f, 0.f, -6.f), 60);
        steps(2);
        damage(a, 40);
        steps(1);
        ASSERT_EQ(t.range->GetValidTargets().size(), 4u);
        ASSERT_TRUE(t.tracker->m_target);
        EXPECT_EQ(t.tracker->m_target->name(), c.chosen);
        EXPECT_EQ(t.shooter->m_target->name(), c.chosen);
    }
}

TEST_F(TurretBrain, TiesGoToTheFirstToEnter) {
    for (auto state : {TurretAi::AiStates::NEAREST, TurretAi::AiStates::FURTHEST, TurretAi::AiStates::WEAKEST}) {
        resetAll();
        AudioSystem::useSilent();
        physics();
        Turret t = idleTurret();
        t.ai->aiState = state;
        candidate("First", Vec3(4.f, 0.f, 0.f), 70);
        steps(1);
        candidate("Second", Vec3(-4.f, 0.f, 0.f), 70);
        steps(2);
        EXPECT_EQ(t.tracker->m_target->name(), "First");
    }
}

TEST_F(TurretBrain, EmptyGoneAndHealthlessCandidates) {
    Turret t = idleTurret({"Enemy", "Player"});
    steps(1);
    // Nothing in range: both halves get none (the avatar aim of their first frame does not last).
    EXPECT_FALSE(t.tracker->m_target);
    EXPECT_FALSE(t.shooter->m_target);

    // WEAKEST skips a candidate without Health; a gone candidate is skipped without failing.
    t.ai->aiState = TurretAi::AiStates::WEAKEST;
    SceneObject& bare = activeScene().createObject("Bare");
    bare.setTag("Enemy");
    bare.setPosition(Vec3(1.f, 0.f, 0.f));
    auto* body = bare.addComponent<RigidBody>();
    body->isKinematic = true;
    bare.addComponent<SphereCollider>();
    SceneObject& strong = candidate("Strong", Vec3(3.f, 0.f, 0.f), 500);
    SceneObject& weak = candidate("Weak", Vec3(5.f, 0.f, 0.f), 5);
    steps(2);
    EXPECT_EQ(t.tracker->m_target.get(), &weak);
    destroy(weak);
    steps(2);
    EXPECT_EQ(t.tracker->m_target.get(), &strong);
    t.ai->aiState = TurretAi::AiStates::NEAREST;
    steps(1);
    EXPECT_EQ(t.tracker->m_target.get(), &bare);  // distance needs no Health
}

}  // namespace
}  // namespace combattest
