// Aiming and firing: the tracker's turning speed, the field-of-view rule with its exact boundary, volleys
// and their timer, beams on and off, spawn points that are gone, and player-side turrets that never
// turn on the avatar.
#include "CombatFixture.h"
#include "engine/data/AssetLibrary.h"
#include "engine/physics/CollisionLayers.h"
#include "game/gameplay/LevelFixture.h"

namespace combattest {
namespace {

using AimFire = CombatTest;

// A lone tracker or shooter (no brain) aimed at a target set by hand.
struct Gun {
    SceneObject* object;
    TrackingSystem* tracker;
    ShootingSystem* shooter;
};

class Guns : public CombatTest {
protected:
    Gun gun(Vec3 at, TemplateRef projectile, bool beam = false, int spawns = 1) {
        SceneObject& o = activeScene().createObject("Gun");
        o.setPosition(at);
        Gun g{&o, o.addComponent<TrackingSystem>(), o.addComponent<ShootingSystem>()};
        g.shooter->projectile = projectile;
        g.shooter->beam = beam;
        g.shooter->fieldOfView = 10.f;
        g.shooter->fireRate = 0.5f;
        for (int i = 0; i < spawns; ++i) {
            SceneObject& s = activeScene().createObject("Spawn " + std::to_string(i + 1), &o);
            s.setLocalPosition(Vec3(0.4f * static_cast<float>(i), 0.f, 1.f));
            g.shooter->projectileSpawns.push_back(s.ref());
        }
        return g;
    }
    SceneObject& marker(Vec3 at) {
        SceneObject& m = activeScene().createObject("Target");
        m.setPosition(at);
        return m;
    }
    // Started (first frames over) and aimed at `target` by hand.
    void aim(Gun& g, SceneObject* target, bool tracking = false) {
        g.tracker->setEnabled(tracking);
        steps(1, 0.f);
        g.tracker->SetTarget(target);
        g.shooter->SetTarget(target);
    }
    size_t projectiles() { return all<BaseProjectile>().size(); }
};

TEST_F(Guns, TrackerTurnsAtItsSpeed) {
    Gun g = gun(Vec3(0.f), nullptr);
    SceneObject& t = marker(Vec3(10.f, 0.f, 0.f));  // 90 degrees off
    aim(g, &t, true);
    steps(750);  // 15 s at 3 degrees per second
    EXPECT_NEAR(angleDeg(g.object->rotation(), lookRotation(Vec3(1.f, 0.f, 0.f))), 45.f, 0.05f);
    steps(700);  // 29 s: 3 degrees to go
    EXPECT_NEAR(angleDeg(g.object->rotation(), lookRotation(Vec3(1.f, 0.f, 0.f))), 3.f, 0.05f);
    steps(50);
    // Facing it at 30 s, as closely as two rotations count as equal (it stops turning there).
    EXPECT_LT(angleDeg(g.object->rotation(), lookRotation(Vec3(1.f, 0.f, 0.f))), 0.17f);
}

TEST_F(Guns, TrackerTurnsToATargetAtTheOrigin) {
    Gun g = gun(Vec3(0.f, 0.f, 10.f), nullptr);  // facing +z, the target behind it at the origin
    g.tracker->speed = 90.f;
    SceneObject& t = marker(Vec3(0.f));
    aim(g, &t, true);
    steps(150);
    EXPECT_NEAR(angleDeg(g.object->rotation(), lookRotation(Vec3(0.f, 0.f, -1.f))), 0.f, 1e-3f);
}

TEST_F(Guns, FieldOfViewRuleForVolleys) {
    struct Case {
        float fov, fireRate;
        int frames;
        size_t volleys;
    };
    // Target straight ahead (angle 0). fieldOfView 0 never fires; fireRate 0 fires every frame; 0.5 s
    // at 50 frames a second fires at frames 25 and 50.
    const Case cases[] = {{0.f, 0.5f, 100, 0}, {10.f, 0.f, 10, 10}, {10.f, 0.5f, 50, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fov);
        resetAll();
        AudioSystem::useSilent();
        physics();
        Gun g = gun(Vec3(0.f), projectileTemplate<TrackingProjectile>(0.f));
        g.shooter->fieldOfView = c.fov;
        g.shooter->fireRate = c.fireRate;
        aim(g, &marker(Vec3(0.f, 0.f, 30.f)));
        steps(c.frames);
        EXPECT_EQ(projectiles(), c.volleys);
    }
}

TEST_F(Guns, DueVolleyWaitsForTheTargetToComeBack) {
    Gun g = gun(Vec3(0.f), projectileTemplate<TrackingProjectile>(0.f));
    SceneObject& t = marker(Vec3(30.f, 0.f, 0.f));  // 90 degrees off
    aim(g, &t);
    steps(100);
    EXPECT_EQ(projectiles(), 0u);
    EXPECT_NEAR(g.shooter->fireTimer(), 2.f, 1e-4f);  // runs on while held
    t.setPosition(Vec3(0.f, 0.f, 30.f));
    steps(1);
    EXPECT_EQ(projectiles(), 1u);  // at once, on the first frame back
    // A target cleared by hand: the timer stands still.
    g.shooter->SetTarget(nullptr);
    steps(10);
    EXPECT_FLOAT_EQ(g.shooter->fireTimer(), 0.f);
}

TEST_F(Guns, ExactFieldOfViewKeepsBeamsButStartsNone) {
    Gun g = gun(Vec3(0.f), beamTemplate(), true);
    SceneObject& t = marker(Vec3(30.f, 0.f, 10.f));
    aim(g, &t);
    const float angle = g.shooter->angleToTarget();
    g.shooter->fieldOfView = angle;  // the target stands at exactly the field of view
    steps(5);
    EXPECT_EQ(projectiles(), 0u);
    g.shooter->fieldOfView = angle + 1.f;
    steps(1);
    ASSERT_EQ(projectiles(), 1u);
    g.shooter->fieldOfView = angle;
    steps(5);
    EXPECT_EQ(projectiles(), 1u);  // on, and it stays on
    g.shooter->fieldOfView = angle - 0.01f;
    steps(1);
    EXPECT_EQ(projectiles(), 0u);  // off as soon as the angle is above
    g.shooter->fieldOfView = angle + 1.f;
    steps(1);
    EXPECT_EQ(projectiles(), 1u);
    g.shooter->SetTarget(nullptr);  // a cleared target: the beams vanish that frame
    steps(1);
    EXPECT_EQ(projectiles(), 0u);
}

TEST_F(Guns, VolleyFromEverySpawnPointStillThere) {
    Gun g = gun(Vec3(0.f), projectileTemplate<TrackingProjectile>(5.f), false, 3);
    SceneObject& t = marker(Vec3(0.f, 0.f, 30.f));
    std::vector<SceneObject*> spawns;
    for (auto& s : g.shooter->projectileSpawns) spawns.push_back(s.get());
    destroy(*spawns[1]);
    aim(g, &t);
    steps(25);
    auto volley = g.shooter->lastProjectiles();
    ASSERT_EQ(volley.size(), 2u);
    EXPECT_TRUE(approxEqual(volley[0]->position(), spawns[0]->position()));
    EXPECT_TRUE(approxEqual(volley[1]->position(), spawns[2]->position()));

    // Each projectile's hits name its own spawn point as the sender.
    std::vector<Seen> seen;
    SceneObject& victim = damageable("Victim", Vec3(0.f, 0.f, 3.f), 100, "Enemy", &seen);
    victim.getComponent<RigidBody>()->isKinematic = false;
    for (auto& p : all<TrackingProjectile>()) destroy(p->object());
    g.shooter->SetTarget(&victim);
    steps(200);
    std::vector<SceneObject*> senders;
    for (auto& s : seen)
        if (s.type == MessageType::DAMAGED) senders.push_back(s.go);
    ASSERT_GE(senders.size(), 2u);
    EXPECT_EQ(senders[0], spawns[0]);
    EXPECT_EQ(senders[1], spawns[2]);
}

// Player-side turrets list enemies only; the avatar in front of them is never aimed at or damaged.
using PlayerSide = CombatTest;

TEST_F(PlayerSide, NeverTurnsOnTheAvatar) {
    AudioSystem::useSilent();
    for (bool beam : {false, true}) {
        SCOPED_TRACE(beam);
        resetAll();
        AudioSystem::useSilent();
        physics();
        gametest::Level L = gametest::buildLevel(activeScene(), {.avatarAt = Vec3(0.f, 0.f, 3.f)});
        L.avatar->addComponent<MessageHandler>()->messages = allTypes();
        auto* hp = L.avatar->addComponent<Health>();
        auto tpl = std::make_shared<Template>("Shot");
        if (beam) {
            tpl->createObject("Beam").addComponent<BeamProjectile>();
        } else {
            SceneObject& r = tpl->createObject("Shot");
            auto* b = r.addComponent<RigidBody>();
            b->useGravity = false;
            r.addComponent<SphereCollider>()->radius = 0.2f;
            r.addComponent<NormalProjectile>()->speed = 10.f;
        }
        // The turret faces the avatar (the tracker's and shooter's own first aim) and the enemy behind it.
        SceneObject& o = activeScene().createObject("Cannon");
        auto* trig = o.addComponent<SphereCollider>();
        trig->radius = 12.f;
        trig->isTrigger = true;
        o.addComponent<RangeChecker>()->tags = {"Enemy"};
        o.addComponent<TurretAi>();
        o.addComponent<TrackingSystem>();
        auto* sh = o.addComponent<ShootingSystem>();
        sh->beam = beam;
        sh->projectile = tpl;
        sh->fireRate = 0.f;
        sh->fieldOfView = 30.f;
        SceneObject& spawn = activeScene().createObject("Spawn", &o);
        spawn.setLocalPosition(Vec3(0.f, 0.f, 1.f));
        sh->projectileSpawns.push_back(spawn.ref());
        steps(1);
        EXPECT_TRUE(all<BaseProjectile>().empty());  // the brain chose (nobody) before the shooter fired
        std::vector<Seen> seen;
        SceneObject& enemy = damageable("Enemy", Vec3(0.f, 0.f, 8.f), 1000, "Enemy", &seen);
        steps(150);
        EXPECT_EQ(sh->m_target.get(), &enemy);
        EXPECT_EQ(hp->curHealth(), hp->maxHealth);
    }
}

// The store's cannons as shipped: the cheapest, a middle one and the dearest, each with the avatar standing
// between it and an enemy (player shots pass through the avatar). The avatar is never the target, never
// loses health, and the cannon, once turned, points its barrel at the enemy and shoots it down.
TEST_F(PlayerSide, ShippedCannonShootsTheEnemyNeverTheAvatar) {
    AssetLibrary assets(GAME_ASSETS_DIR);
    for (const char* name : {"Buyable_0", "Buyable_31", "Buyable_63"}) {
        SCOPED_TRACE(name);
        resetAll();
        AudioSystem::useSilent();
        physics();
        std::string error;
        TemplateRef tpl = assets.loadTemplate(name, error);
        ASSERT_TRUE(tpl) << error;
        gametest::Level L = gametest::buildLevel(activeScene(), {.avatarAt = Vec3(1.8f, 0.8f, -1.8f)});
        for (auto* c : L.avatar->getComponents<Collider>()) c->collisionGroup = layers::Player;
        L.avatar->addComponent<MessageHandler>()->messages = allTypes();
        auto* hp = L.avatar->addComponent<Health>();
        SceneObject& cannon = instantiate(*tpl, Vec3(0.f), tpl->root().localRotation());
        auto* sh = cannon.getComponent<ShootingSystem>();
        ASSERT_TRUE(sh);
        SceneObject* muzzle = cannon.findChild("Body/Barrel/Muzzle");
        ASSERT_TRUE(muzzle);
        const Quat rest = cannon.rotation();

        // The avatar alone in range: nothing is fired and the cannon stays as it stands.
        steps(100);
        EXPECT_TRUE(all<BaseProjectile>().empty());
        EXPECT_TRUE(approxEqual(cannon.rotation(), rest));

        std::vector<Seen> seen;
        SceneObject& enemy = damageable("Enemy", Vec3(3.5f, 1.2f, -3.5f), 30, "Enemy", &seen);
        enemy.getComponent<SphereCollider>()->collisionGroup = layers::Enemy;
        bool died = false;
        for (int i = 0; i < 1500 && !died; ++i) {
            steps(1);
            ASSERT_NE(sh->m_target.get(), L.avatar) << "frame " << i;
            for (auto& e : seen) died = died || e.type == MessageType::DIED;
        }
        EXPECT_TRUE(died);
        EXPECT_EQ(hp->curHealth(), hp->maxHealth);
        // Turned toward the enemy, the barrel's mouth faces it (seen from above).
        Vec3 aim = muzzle->forward(), to = enemy.position() - cannon.position();
        aim.y = to.y = 0.f;
        EXPECT_GT(dot(normalized(aim), normalized(to)), 0.95f);
    }
}

}  // namespace
}  // namespace combattest
