// Enemy shooters and bullets: the first-frame draws, the due test before the countdown, shots under
// pause, the fall below -20, the bullet's life and push, the timed weapon's period, and the bullets'
// aim and hit on the avatar.
#include "CombatFixture.h"
#include "combat/BulletAim.h"
#include "combat/BulletController.h"
#include "combat/BulletDamage.h"
#include "combat/Done_WeaponController.h"
#include "combat/EnemyShoots.h"
#include "engine/math/Random.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/render/Effect.h"

namespace combattest {
namespace {

class Shooters : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        m_audio = std::make_shared<Template>("Audio");
        auto* m = m_audio->createObject("AudioManager").addComponent<AudioManager>();
        for (const char* name : {"LaserShotEnemy", "LaserShotEnemy2"}) {
            Sound s;
            s.name = name;
            s.clip = {std::string("sounds/") + name + ".wav"};
            m->sounds.push_back(s);
        }
        instantiate(*m_audio);
        bullet = makeTemplate("Bullet", [](SceneObject& r) {
            auto* b = r.addComponent<RigidBody>();
            b->useGravity = false;
            b->mass = 0.05f;
            auto* c = r.addComponent<SphereCollider>();
            c->radius = 0.2f;
            c->isTrigger = true;
            r.addComponent<BulletController>();
        });
        flash = makeTemplate("Flash", [](SceneObject& r) { r.addComponent<Effect>()->kind = EffectKind::Flash; });
    }
    template <class Fill>
    TemplateRef makeTemplate(const char* name, Fill fill) {
        auto t = std::make_shared<Template>(name);
        fill(t->createObject(name));
        m_templates.push_back(t);
        return t;
    }
    EnemyShoots& shooter(Vec3 at) {
        SceneObject& o = activeScene().createObject("Shooter");
        o.setPosition(at);
        auto* s = o.addComponent<EnemyShoots>();
        s->bulletPrefab = bullet;
        s->effect = flash;
        s->muzzleFlashEnemyPosition = o.ref();
        return *s;
    }
    size_t shots(const char* sound) {
        size_t n = 0;
        for (auto& p : engine().getOrAddSystem<AudioSystem>().playLog()) n += p.clip == std::string("sounds/") + sound + ".wav";
        return n;
    }
    size_t bullets() { return all<BulletController>().size(); }

    std::shared_ptr<Template> m_audio;
    TemplateRef bullet, flash;
};

TEST_F(Shooters, FirstFrameDrawsStayInTheirRanges) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        seedRandom(seed);
        EnemyShoots& s = shooter(Vec3(0.f));
        s.SHOOT_COOLDOWN = 99.f;  // scene data is replaced by the draws
        steps(1, 0.f);
        EXPECT_TRUE(s.SHOOT_COOLDOWN >= 4.f && s.SHOOT_COOLDOWN <= 7.f && s.SHOOT_COOLDOWN == std::floor(s.SHOOT_COOLDOWN));
        EXPECT_TRUE(s.shootTimer >= 2.f && s.shootTimer <= 10.f && s.shootTimer == std::floor(s.shootTimer));
        EXPECT_TRUE(s.shootProb == 1.f || s.shootProb == 2.f);
        destroy(s.object());
    }
}

TEST_F(Shooters, FiresTheFrameAfterItsTimerCrossesZeroThenEveryCooldown) {
    EnemyShoots& s = shooter(Vec3(0.f));
    steps(1, 0.f);  // first frame: the draws
    s.shootProb = 2.f;
    s.shootTimer = 5.f;
    s.SHOOT_COOLDOWN = 4.f;
    steps(250);  // the timer reads 0 (about) after 250 frames of 1/50 s
    EXPECT_EQ(shots("LaserShotEnemy"), 0u);
    steps(2);
    EXPECT_EQ(shots("LaserShotEnemy"), 1u);
    EXPECT_EQ(bullets(), 1u);
    EXPECT_EQ(all<Effect>().size(), 1u);  // the muzzle flash
    EXPECT_TRUE(approxEqual(all<BulletController>()[0]->object().position(), s.object().position()));
    steps(198);
    EXPECT_EQ(shots("LaserShotEnemy"), 1u);
    steps(3);
    EXPECT_EQ(shots("LaserShotEnemy"), 2u);
}

TEST_F(Shooters, UnarmedShooterNeverFiresAndItsTimerRunsOn) {
    EnemyShoots& s = shooter(Vec3(0.f));
    steps(1, 0.f);
    // Armed only once a redraw gives 2: at one chance in two per frame it comes within a few frames.
    s.shootProb = 1.f;
    s.shootTimer = -3.f;
    steps(1);
    EXPECT_EQ(shots("LaserShotEnemy"), 0u);  // a frame that draws 2 does not fire yet
    EXPECT_NEAR(s.shootTimer, -3.02f, 1e-4f);
    steps(60);
    EXPECT_EQ(s.shootProb, 2.f);
    EXPECT_EQ(shots("LaserShotEnemy"), 1u);
}

TEST_F(Shooters, ShotDueUnderPauseSoundsAndFlashesButMakesNoBullet) {
    EnemyShoots& s = shooter(Vec3(0.f));
    steps(1, 0.f);
    s.shootProb = 2.f;
    s.shootTimer = 0.f;
    s.SHOOT_COOLDOWN = 4.f;
    setTimeScale(0.f);
    steps(1);
    EXPECT_EQ(shots("LaserShotEnemy"), 1u);
    EXPECT_EQ(all<Effect>().size(), 1u);
    EXPECT_EQ(bullets(), 0u);
    EXPECT_FLOAT_EQ(s.shootTimer, 4.f);  // a full cooldown to the next one
    setTimeScale(1.f);
    steps(200);
    EXPECT_EQ(shots("LaserShotEnemy"), 1u);
    steps(2);
    EXPECT_EQ(bullets(), 1u);
}

TEST_F(Shooters, FallingBelowMinusTwentyEndsTheShooter) {
    Ref<SceneObject> low = shooter(Vec3(0.f, -20.5f, 0.f)).object().ref();
    Ref<SceneObject> edge = shooter(Vec3(0.f, -20.f, 0.f)).object().ref();
    steps(1);
    EXPECT_FALSE(low);
    EXPECT_TRUE(edge);
}

TEST_F(Shooters, BulletLivesFourSecondsAndShootPushesAlongItsDirection) {
    SceneObject& b = instantiate(*bullet, Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
    Ref<SceneObject> ref = b.ref();
    auto* bc = b.getComponent<BulletController>();
    bc->Direction(Vec3(0.f, 0.f, 3.f));
    bc->Shoot();
    steps(1);
    // 20 N for one 1/50 s step on 0.05 kg: 8 units per second along +z.
    EXPECT_TRUE(approxEqual(b.getComponent<RigidBody>()->velocity(), Vec3(0.f, 0.f, 8.f)));
    steps(197);
    EXPECT_TRUE(ref);
    steps(3);  // 4 s lived (200 frames of 1/50 s, give or take the rounding of the summed frame times)
    EXPECT_FALSE(ref);

    SceneObject& still = instantiate(*bullet, Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
    still.getComponent<BulletController>()->Direction(Vec3(0.f, 0.f, 0.000001f));
    still.getComponent<BulletController>()->Shoot();
    steps(1);
    EXPECT_EQ(still.getComponent<RigidBody>()->velocity(), Vec3(0.f));
}

TEST_F(Shooters, TimedWeaponFiresAtItsFirstDelayAndPeriod) {
    SceneObject& o = activeScene().createObject("Weapon");
    SceneObject& spawn = activeScene().createObject("Spawn", &o);
    spawn.setLocalPosition(Vec3(0.f, 0.f, 1.f));
    auto* w = o.addComponent<Done_WeaponController>();
    w->shot = bullet;
    w->shotSpawn = spawn.ref();
    w->effect = flash;
    w->muzzleFlashEnemyPosition = spawn.ref();
    w->delay = 2.f;
    w->fireRate = 0.5f;
    std::vector<double> at;
    for (int i = 0; i < 160; ++i) {  // 3.2 s
        size_t before = shots("LaserShotEnemy2");
        steps(1);
        if (shots("LaserShotEnemy2") > before) at.push_back(gameTime().clock);
    }
    ASSERT_EQ(at.size(), 3u);
    // The schedule starts on the first frame (0.02 s); a frame's time is summed in floats, so a call lands
    // on the frame at or just after its time.
    EXPECT_NEAR(at[0], 2.02, 0.021);
    EXPECT_NEAR(at[1] - at[0], 0.5, 1e-3);
    EXPECT_NEAR(at[2] - at[1], 0.5, 1e-3);
    EXPECT_GE(w->delay, 0.8f);  // drawn again at each shot; the schedule keeps its first values
    EXPECT_LE(w->fireRate, 1.1f);
}

TEST_F(Shooters, AimedBulletHitsTheAvatarOnceAndWallsStopIt) {
    std::vector<Seen> seen;
    SceneObject& avatar = damageable("Player", Vec3(6.f, 0.f, 0.f), 100, "Player", &seen);
    auto aimed = makeTemplate("Aimed", [](SceneObject& r) {
        auto* b = r.addComponent<RigidBody>();
        b->useGravity = false;
        b->mass = 0.05f;
        auto* c = r.addComponent<SphereCollider>();
        c->radius = 0.2f;
        c->isTrigger = true;
        r.addComponent<BulletController>();
        r.addComponent<BulletAim>();
        r.addComponent<BulletDamage>()->damage = 15;
    });
    // The avatar's collector trigger is touched too: still one hit.
    SceneObject& collector = activeScene().createObject("Collector", &avatar);
    auto* ct = collector.addComponent<SphereCollider>();
    ct->radius = 0.6f;
    ct->isTrigger = true;
    steps(1);
    Ref<SceneObject> b = instantiate(*aimed, Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f)).ref();
    steps(100);
    EXPECT_FALSE(b);
    EXPECT_EQ(avatar.getComponent<Health>()->curHealth(), 85);

    SceneObject& wall = activeScene().createObject("Wall");
    wall.setPosition(Vec3(3.f, 0.f, 0.f));
    wall.addComponent<BoxCollider>()->size = Vec3(0.5f, 3.f, 3.f);
    steps(1);
    Ref<SceneObject> c = instantiate(*aimed, Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f)).ref();
    steps(60);
    EXPECT_FALSE(c);
    EXPECT_EQ(avatar.getComponent<Health>()->curHealth(), 85);
}

// Counts bullets entering its object's trigger (as the patrolling enemy's bullet trigger would).
class BulletTrigger final : public Component {
public:
    int bullets = 0;
    void onTriggerEnter(const Contact& c) override { bullets += c.body->getComponent<BulletController>() != nullptr; }
};

TEST_F(Shooters, BulletsOnTheProjectileLayerNeverEnterTheShootersOwnTrigger) {
    for (bool layered : {true, false}) {
        SCOPED_TRACE(layered);
        EnemyShoots& s = shooter(Vec3(0.f, 0.f, 10.f * static_cast<float>(layered)));
        auto* trig = s.object().addComponent<SphereCollider>();
        trig->isTrigger = true;
        trig->radius = 0.6f;
        auto* seen = s.object().addComponent<BulletTrigger>();
        auto* kinematic = s.object().addComponent<RigidBody>();
        kinematic->isKinematic = true;
        auto tpl = std::make_shared<Template>("B");
        SceneObject& r = tpl->createObject("B");
        auto* b = r.addComponent<RigidBody>();
        b->useGravity = false;
        auto* c = r.addComponent<SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.2f;
        if (layered) {
            trig->setCollisionLayers(layers::Enemy, layers::All);
            c->setCollisionLayers(layers::Projectile, layers::Default | layers::Ground | layers::Player);
        }
        r.addComponent<BulletController>();
        s.bulletPrefab = tpl;
        steps(1, 0.f);
        s.shootProb = 2.f;
        s.shootTimer = 0.f;
        steps(5);
        ASSERT_EQ(bullets(), layered ? 1u : 2u);
        EXPECT_EQ(seen->bullets, layered ? 0 : 1);  // without the layers the bullet would meet its own shooter
    }
}

}  // namespace
}  // namespace combattest
