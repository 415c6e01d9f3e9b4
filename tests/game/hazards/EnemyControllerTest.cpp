// The bobbing enemy: its axis and force, and its one contact rule — a bullet takes it away with itself,
// anything else leaves it be.
#include <gtest/gtest.h>

#include "combat/BulletController.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/LevelFixture.h"
#include "hazards/EnemyController.h"

namespace gametest {
namespace {

class Bobber : public GameTest {
protected:
    // A floating enemy of mass 1 with a trigger sphere, at the origin.
    EnemyController* enemy() {
        SceneObject& o = activeScene().createObject("Enemy");
        m_body = o.addComponent<RigidBody>();
        m_body->useGravity = false;
        auto* trigger = o.addComponent<SphereCollider>();
        trigger->radius = 0.5f;
        trigger->isTrigger = true;
        return o.addComponent<EnemyController>();
    }
    // A moving body that will enter the enemy's trigger from 3 units along +x, with a bullet or not.
    SceneObject& shot(bool bullet) {
        SceneObject& o = activeScene().createObject(bullet ? "Bullet" : "Pebble");
        o.setPosition(Vec3(3.f, 0.f, 0.f));
        auto* b = o.addComponent<RigidBody>();
        b->useGravity = false;
        b->setVelocity(Vec3(-10.f, 0.f, 0.f));
        o.addComponent<SphereCollider>()->radius = 0.2f;
        if (bullet) o.addComponent<BulletController>();
        return o;
    }
    RigidBody* m_body = nullptr;
};

TEST_F(Bobber, BobsAlongWorldUpWithTwoHundredNewtonsASecond) {
    EnemyController* e = enemy();
    EXPECT_EQ(e->PATROL_FORCE, 200.f);
    steps(1);
    const float sign = e->direction().y;
    EXPECT_TRUE(e->direction() == kWorldUp || e->direction() == -kWorldUp);
    steps(10);
    // Ten forces of 200 · h have acted (one frame's is still pending): Δv = 10 · 4 · h ÷ 1.
    EXPECT_NEAR(m_body->velocity().y, sign * 10.f * 200.f * kStep * kStep, 1e-4f);
    EXPECT_EQ(m_body->velocity().x, 0.f);
    steps(39);  // the 50th frame: one second, a turn
    EXPECT_EQ(e->direction().y, -sign);
    EXPECT_EQ(m_body->velocity(), Vec3(0.f));
}

TEST_F(Bobber, ABulletTakesTheEnemyWithIt) {
    EnemyController* e = enemy();
    e->PATROL_FORCE = 0.f;  // stays where the shot will reach it
    Ref<SceneObject> enemyObject = e->object().ref();
    Ref<SceneObject> bullet = shot(true).ref();
    for (int i = 0; i < 30 && enemyObject; ++i) steps(1);
    EXPECT_FALSE(enemyObject);
    EXPECT_FALSE(bullet);
}

TEST_F(Bobber, AnythingElseLeavesItBe) {
    EnemyController* e = enemy();
    e->PATROL_FORCE = 0.f;
    Ref<SceneObject> enemyObject = e->object().ref();
    Ref<SceneObject> pebble = shot(false).ref();
    steps(30);  // the pebble has flown through the trigger
    EXPECT_TRUE(enemyObject);
    EXPECT_TRUE(pebble);
    EXPECT_LT(pebble->position().x, -1.f);
}

}  // namespace
}  // namespace gametest
