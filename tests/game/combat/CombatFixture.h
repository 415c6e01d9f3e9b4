// Small combat scenes built in code: damageable objects with a handler and health, turrets, projectile
// templates, and a recorder that keeps every message an object's handler delivers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "combat/BaseProjectile.h"
#include "combat/BeamProjectile.h"
#include "combat/Health.h"
#include "combat/HealthUi.h"
#include "combat/MessageHandler.h"
#include "combat/NormalProjectile.h"
#include "combat/RangeChecker.h"
#include "combat/ShootingSystem.h"
#include "combat/TrackingProjectile.h"
#include "combat/TrackingSystem.h"
#include "combat/TurretAi.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"

namespace combattest {

using namespace eng;
using namespace game;

inline constexpr float kStep = 1.f / 50.f;  // one frame = one physics step

// One delivered message as a subscriber saw it.
struct Seen {
    MessageType type;
    SceneObject* go;
    int a = 0, b = 0;  // damage, or maxHealth and curHealth
    SceneObject* attacker = nullptr;
    SceneObject* attacked = nullptr;
};

inline std::vector<MessageType> allTypes() { return {MessageType::DAMAGED, MessageType::HEALTHCHANGED, MessageType::DIED}; }

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        AudioSystem::useSilent();
        physics();
    }
    void TearDown() override { resetAll(); }

    void steps(int n, float dt = kStep) { engine().runFrames(n, dt); }

    // A handler that accepts `types`, with a recorder subscribed as the first subscriber.
    MessageHandler& handlerOn(SceneObject& o, std::vector<MessageType> types, std::vector<Seen>* seen = nullptr) {
        auto* h = o.addComponent<MessageHandler>();
        h->messages = std::move(types);
        if (seen) h->RegisterDelegate(MessageDelegate([seen](MessageType t, SceneObject* go, const MessageData* d) {
            Seen s{t, go};
            if (auto* dmg = dynamic_cast<const DamageData*>(d)) s.a = dmg->damage;
            if (auto* hd = dynamic_cast<const HealthData*>(d)) s.a = hd->maxHealth, s.b = hd->curHealth;
            if (auto* dd = dynamic_cast<const DeathData*>(d)) s.attacker = dd->attacker.get(), s.attacked = dd->attacked.get();
            seen->push_back(s);
        }));
        return *h;
    }

    // A damageable object with a body (so turrets list it and projectiles hit it), gravity off.
    SceneObject& damageable(const std::string& name, Vec3 at, int maxHealth = 100, const std::string& tag = "Enemy",
                            std::vector<Seen>* seen = nullptr) {
        SceneObject& o = activeScene().createObject(name);
        o.setTag(tag);
        o.setPosition(at);
        auto* b = o.addComponent<RigidBody>();
        b->useGravity = false;
        b->isKinematic = true;
        o.addComponent<SphereCollider>()->radius = 0.5f;
        handlerOn(o, allTypes(), seen);
        o.addComponent<Health>()->maxHealth = maxHealth;
        return o;
    }

    static void damage(SceneObject& target, int amount, SceneObject* from = nullptr) {
        DamageData d;
        d.damage = amount;
        target.getComponent<MessageHandler>()->GiveMessage(MessageType::DAMAGED, from, &d);
    }

    // A projectile template: a small dynamic sphere with gravity off and the projectile kind T.
    template <class T>
    TemplateRef projectileTemplate(float speed = 5.f) {
        auto t = std::make_shared<Template>(typeid(T).name());
        SceneObject& root = t->createObject("Projectile");
        auto* b = root.addComponent<RigidBody>();
        b->useGravity = false;
        b->mass = 0.05f;
        root.addComponent<SphereCollider>()->radius = 0.15f;
        root.addComponent<T>()->speed = speed;
        m_templates.push_back(t);
        return t;
    }
    TemplateRef beamTemplate(float length = 10.f) {
        auto t = std::make_shared<Template>("Beam");
        SceneObject& root = t->createObject("Beam");
        root.addComponent<BeamProjectile>()->beamLength = length;
        root.addComponent<LineRenderer>();
        m_templates.push_back(t);
        return t;
    }

    struct Turret {
        SceneObject* object;
        RangeChecker* range;
        TurretAi* ai;
        TrackingSystem* tracker;
        ShootingSystem* shooter;
        std::vector<SceneObject*> spawns;
    };
    // A turret at `at` facing +z: range trigger, brain, tracker, shooter (in that order) and spawn points
    // one unit ahead. The brain comes before the tracker and shooter so it chooses first each frame.
    Turret turret(Vec3 at, std::vector<std::string> tags, TemplateRef projectile, bool beam = false, int spawns = 1,
                  float range = 10.f) {
        Turret T;
        SceneObject& o = activeScene().createObject("Turret");
        o.setPosition(at);
        auto* trig = o.addComponent<SphereCollider>();
        trig->radius = range;
        trig->isTrigger = true;
        T.object = &o;
        T.range = o.addComponent<RangeChecker>();
        T.range->tags = std::move(tags);
        T.ai = o.addComponent<TurretAi>();
        T.tracker = o.addComponent<TrackingSystem>();
        T.shooter = o.addComponent<ShootingSystem>();
        T.shooter->beam = beam;
        T.shooter->projectile = projectile;
        T.shooter->fieldOfView = 10.f;
        T.shooter->fireRate = 0.5f;
        T.shooter->damage = 10;
        for (int i = 0; i < spawns; ++i) {
            SceneObject& s = activeScene().createObject("Spawn " + std::to_string(i + 1), &o);
            s.setLocalPosition(Vec3(0.3f * static_cast<float>(i), 0.f, 1.f));
            T.shooter->projectileSpawns.push_back(s.ref());
            T.spawns.push_back(&s);
        }
        return T;
    }

    template <class T>
    static std::vector<T*> all() { return activeScene().findAll<T>(); }

    std::vector<TemplateRef> m_templates;
};

}  // namespace combattest
