// Deaths made visible: the avatar's death by fire ends the level once per life with the revive offer and a
// revive gives it full health again; an enemy's death shows its effect, sounds and removes it; hits puff.
#include "CombatFixture.h"
#include "combat/AvatarDeath.h"
#include "combat/EnemyDeath.h"
#include "combat/HitFeedback.h"
#include "combat/WorldHealthBar.h"
#include "engine/ads/RewardedVideo.h"
#include "engine/render/Effect.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/LevelFixture.h"

namespace combattest {
namespace {

// Damage is sent as messages to objects assembled in each test, and the outcome is read back from
// scene state, sliders and the audio play log. The fixture prepares a puff template with an Effect
// and an audio manager whose two sounds use different clips, so a hit and a death can be told
// apart by clip. Each test adds and tunes its components, runs one step, and only then hurts. The
// play log is not cleared within a test, so sound counts are running totals.
class Deaths : public gametest::GameTest {
protected:
    void SetUp() override {
        gametest::GameTest::SetUp();
        AudioSystem::useSilent();
        puff = std::make_shared<Template>("Puff");
        puff->createObject("Puff").addComponent<Effect>();
        audio = std::make_shared<Template>("Audio");
        auto* m = audio->createObject("AudioManager").addComponent<AudioManager>();
        for (const char* n : {"Hit", "Death"}) {
            Sound s;
            s.name = n;
            s.clip = {std::string("sounds/") + (n == std::string("Hit") ? "Jump" : "SpikeHit") + ".wav"};
            m->sounds.push_back(s);
        }
        instantiate(*audio);
    }
    size_t played(const char* clip) {
        size_t n = 0;
        for (auto& p : engine().getOrAddSystem<AudioSystem>().playLog()) n += p.clip == clip;
        return n;
    }
    // The payload sits on the stack and the sender is null, so a hit has no attacker. The object
    // must carry a MessageHandler, because the lookup is dereferenced unchecked.
    static void hurt(SceneObject& o, int amount) {
        DamageData d;
        d.damage = amount;
        o.getComponent<MessageHandler>()->GiveMessage(MessageType::DAMAGED, nullptr, &d);
    }
    std::shared_ptr<Template> puff, audio;
};

TEST_F(Deaths, AvatarDiesOncePerLifeAndIsRevivedWithFullHealth) {
    gametest::Level L = level();
    L.avatar->addComponent<MessageHandler>()->messages = allTypes();
    L.avatar->addComponent<Health>()->maxHealth = 50;
    auto* bar = activeScene().createObject("Health Bar").addComponent<Slider>();
    L.avatar->addComponent<HealthUi>()->slider = Ref<Slider>(bar);
    L.avatar->addComponent<AvatarDeath>()->deathSound = "Death";
    auto* hit = L.avatar->addComponent<HitFeedback>();
    hit->hitEffect = puff;
    hit->hitSound = "Hit";
    steps(1);

    hurt(*L.avatar, 20);
    // 50 - 20 leaves 30, and 30 / 50 is 0.6. No step runs in between, so the bar, sound and puff
    // must all respond within the message call.
    EXPECT_FLOAT_EQ(bar->value, 0.6f);
    EXPECT_EQ(played("sounds/Jump.wav"), 1u);
    EXPECT_EQ(activeScene().findAll<Effect>().size(), 1u);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    // Exactly the 30 that is left: reaching 0 is already lethal.
    hurt(*L.avatar, 30);
    EXPECT_TRUE(L.gsm->gameOver());
    EXPECT_FLOAT_EQ(timeScale(), 0.f);
    EXPECT_TRUE(L.panel->activeSelf());
    EXPECT_TRUE(L.adButton->activeSelf());  // the revive offer
    hurt(*L.avatar, 30);                    // dead already: no second end, no second death sound
    EXPECT_EQ(played("sounds/SpikeHit.wav"), 1u);

    rewardedVideo().setMode(AdsMode::Ready);
    L.menu->ReviveAD();
    steps(1);
    EXPECT_FALSE(L.gsm->gameOver());
    EXPECT_EQ(L.avatar->getComponent<Health>()->curHealth(), 50);
    EXPECT_FLOAT_EQ(bar->value, 1.f);
    // A new life: the next lethal hit ends the level again.
    hurt(*L.avatar, 50);
    EXPECT_TRUE(L.gsm->gameOver());
    // One death sound per life, summed over both lives.
    EXPECT_EQ(played("sounds/SpikeHit.wav"), 2u);
}

TEST_F(Deaths, EnemyDiesVisiblyOnceWithItsBarShownWhileHurt) {
    level();
    SceneObject& enemy = activeScene().createObject("Enemy");
    enemy.addComponent<MessageHandler>()->messages = allTypes();
    enemy.addComponent<Health>()->maxHealth = 40;
    auto* death = enemy.addComponent<EnemyDeath>();
    death->deathEffect = puff;
    death->deathSound = "Death";
    SceneObject& back = activeScene().createObject("Back", &enemy);
    SceneObject& fill = activeScene().createObject("Fill", &enemy);
    auto* bar = enemy.addComponent<WorldHealthBar>();
    bar->back = Ref<LineRenderer>(back.addComponent<LineRenderer>());
    bar->fill = Ref<LineRenderer>(fill.addComponent<LineRenderer>());
    steps(1);
    EXPECT_FALSE(bar->back->enabled());  // unhurt: no bar
    hurt(enemy, 10);
    steps(1);
    EXPECT_TRUE(bar->back->enabled());
    EXPECT_FLOAT_EQ(bar->fraction(), 0.75f);
    EXPECT_NEAR(distance(bar->fill->start, bar->fill->end), 0.75f * bar->length, 1e-5f);
    // Taken while the enemy still exists, since the plain reference can't be used once the object
    // is removed.
    Ref<SceneObject> ref = enemy.ref();
    hurt(enemy, 30);
    // Sent before any step, while the dead enemy is still in the scene, so a death handled twice
    // would show up in the counts below.
    hurt(enemy, 30);
    steps(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(played("sounds/SpikeHit.wav"), 1u);
    // The enemy has no HitFeedback, so the one puff comes from its death.
    EXPECT_EQ(activeScene().findAll<Effect>().size(), 1u);
}

}  // namespace
}  // namespace combattest
