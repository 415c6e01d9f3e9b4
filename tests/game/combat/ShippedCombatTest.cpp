// The combat pieces of the shipped scenes and templates, checked where a mistake in the data would turn
// fire on its own side: shooters never carry the patrolling enemy's bullet trigger and their bullets never
// meet enemies; turrets aim at the avatar, their brain chooses before they aim and fire; the player's side
// never meets the avatar.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioManager.h"
#include "combat/BeamProjectile.h"
#include "combat/EnemyShoots.h"
#include "combat/RangeChecker.h"
#include "combat/ShootingSystem.h"
#include "combat/TurretAi.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionLayers.h"

namespace {

using namespace eng;
using namespace game;

int indexOf(const SceneObject& o, const Component* c) {
    auto& cs = o.components();
    for (size_t i = 0; i < cs.size(); ++i)
        if (cs[i].get() == c) return static_cast<int>(i);
    return -1;
}

// Every collider of a template's root tree: none meets `layer`.
void expectNeverMeets(const TemplateRef& t, int layer, const std::string& what) {
    ASSERT_TRUE(t) << what;
    for (auto& o : t->objects())
        for (auto* c : o->getComponents<Collider>())
            EXPECT_EQ(c->collisionMask & layer, 0) << what << ": " << t->name() << "/" << o->name();
}

class ShippedCombat : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        AudioSystem::useSilent();
        library = std::make_shared<SceneLibrary>();
        ASSERT_TRUE(library->ok()) << library->error();
        engine().setSceneSource(library);
    }
    std::shared_ptr<SceneLibrary> library;
};

TEST_F(ShippedCombat, ShootersTurretsAndTheirFireKeepToTheirSide) {
    int turrets = 0, shooters = 0;
    for (const std::string& name : library->sceneNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(engine().loadSceneNow(name)) << engine().lastLoadError;
        for (EnemyShoots* s : activeScene().findAll<EnemyShoots>(true)) {
            ++shooters;
            for (auto& c : s->object().components()) EXPECT_NE(c->type().name, "EnemyController") << s->object().path();
            for (auto* c : s->object().getComponents<Collider>()) EXPECT_EQ(c->collisionGroup, layers::Enemy) << s->object().path();
            expectNeverMeets(s->bulletPrefab, layers::Enemy, s->object().path());
            EXPECT_TRUE(findFirst<AudioManager>()) << "a shooter's shots are heard through the level's audio manager";
        }
        for (ShootingSystem* sh : activeScene().findAll<ShootingSystem>(true)) {
            ++turrets;
            SceneObject& o = sh->object();
            auto* ai = o.getComponent<TurretAi>();
            auto* range = o.getComponent<RangeChecker>();
            ASSERT_TRUE(ai && range) << o.path();
            EXPECT_LT(indexOf(o, ai), indexOf(o, sh)) << o.path() << ": the brain must choose before the shooter fires";
            const auto& tags = range->tags;
            bool enemySide = std::find(tags.begin(), tags.end(), "Player") != tags.end();
            EXPECT_TRUE(enemySide != (std::find(tags.begin(), tags.end(), "Enemy") != tags.end())) << o.path();
            expectNeverMeets(sh->projectile, enemySide ? layers::Enemy : layers::Player, o.path());
            if (auto* b = sh->projectile->root().getComponent<BeamProjectile>(); b && !enemySide) {
                EXPECT_EQ(b->rayLayers & layers::Player, 0) << o.path();
            }
        }
    }
    EXPECT_GE(shooters, 1);
    EXPECT_GE(turrets, 3);
}

}  // namespace
