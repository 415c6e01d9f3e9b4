// The message bus and health: which types a handler accepts, delivery order and nesting, DIED before
// HEALTHCHANGED, death that changes nothing but the messages, and payloads of the wrong class.
#include "CombatFixture.h"
#include "engine/ui/Slider.h"

namespace combattest {
namespace {

using MessageBus = CombatTest;

TEST_F(MessageBus, AcceptsOnlyListedTypesAndDeliversOnceEach) {
    SceneObject& o = activeScene().createObject("O");
    std::vector<Seen> seen;
    MessageHandler& none = handlerOn(o, {}, &seen);
    DamageData d;
    for (MessageType t : allTypes()) EXPECT_FALSE(none.GiveMessage(t, &o, &d));
    EXPECT_TRUE(seen.empty());

    SceneObject& p = activeScene().createObject("P");
    MessageHandler& twice = handlerOn(p, {MessageType::DAMAGED, MessageType::DAMAGED}, &seen);
    EXPECT_TRUE(twice.GiveMessage(MessageType::DAMAGED, &o, &d));
    EXPECT_FALSE(twice.GiveMessage(MessageType::DIED, &o, &d));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].go, &o);

    SceneObject& q = activeScene().createObject("Q");
    EXPECT_TRUE(handlerOn(q, {MessageType::DIED}).GiveMessage(MessageType::DIED, &o, &d));  // no subscriber: still true
}

TEST_F(MessageBus, RegistrationOrderNestingAndLateSubscribers) {
    SceneObject& o = activeScene().createObject("O");
    MessageHandler& h = handlerOn(o, allTypes());
    std::vector<std::string> calls;
    DamageData d;
    h.RegisterDelegate(MessageDelegate([&](MessageType t, SceneObject*, const MessageData*) {
        calls.push_back("A" + std::to_string(static_cast<int>(t)));
        if (t != MessageType::DAMAGED) return;
        // Nested: runs to its end before B hears the outer message.
        HealthData hd;
        h.GiveMessage(MessageType::HEALTHCHANGED, &o, &hd);
        // Registered during the delivery: called in it, after B.
        h.RegisterDelegate(MessageDelegate([&](MessageType t2, SceneObject*, const MessageData*) {
            calls.push_back("C" + std::to_string(static_cast<int>(t2)));
        }));
    }));
    h.RegisterDelegate(MessageDelegate([&](MessageType t, SceneObject*, const MessageData*) {
        calls.push_back("B" + std::to_string(static_cast<int>(t)));
    }));
    h.GiveMessage(MessageType::DAMAGED, &o, &d);
    EXPECT_EQ(calls, (std::vector<std::string>{"A0", "A1", "B1", "B0", "C0"}));
}

TEST_F(MessageBus, DestroyedSubscriberIsSkipped) {
    std::vector<Seen> seen;
    SceneObject& o = damageable("O", Vec3(0.f), 100, "Enemy", &seen);
    steps(1);
    auto* health = o.getComponent<Health>();
    destroy(*health);
    steps(1);
    damage(o, 30);
    ASSERT_EQ(seen.size(), 1u);  // the recorder heard DAMAGED; no health answered
    EXPECT_EQ(seen[0].type, MessageType::DAMAGED);
}

class HealthTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        target = &damageable("Target", Vec3(0.f), 100, "Enemy", &seen);
        SceneObject& bar = activeScene().createObject("Bar");
        slider = bar.addComponent<Slider>();
        slider->value = 0.5f;  // scene data's value, kept until the first change
        target->addComponent<HealthUi>()->slider = Ref<Slider>(slider);
        shooter = &activeScene().createObject("Shooter");
        steps(1);
    }
    // Only what Health answered (the recorder also hears the DAMAGED that was sent).
    std::vector<Seen> answers() const {
        std::vector<Seen> out;
        for (auto& s : seen)
            if (s.type != MessageType::DAMAGED) out.push_back(s);
        return out;
    }
    SceneObject* target = nullptr;
    SceneObject* shooter = nullptr;
    Slider* slider = nullptr;
    std::vector<Seen> seen;
};

TEST_F(HealthTest, DamageStepsAndDeath) {
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    damage(*target, 30, shooter);
    auto a = answers();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].type, MessageType::HEALTHCHANGED);
    EXPECT_EQ(a[0].go, target);
    EXPECT_EQ(a[0].a, 100);
    EXPECT_EQ(a[0].b, 70);
    EXPECT_FLOAT_EQ(slider->value, 0.7f);

    seen.clear();
    damage(*target, 70, shooter);  // exactly what is left
    a = answers();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].type, MessageType::DIED);  // DIED first
    EXPECT_EQ(a[0].go, target);
    EXPECT_EQ(a[0].attacker, shooter);
    EXPECT_EQ(a[0].attacked, target);
    EXPECT_EQ(a[1].type, MessageType::HEALTHCHANGED);
    EXPECT_EQ(a[1].b, 0);
    EXPECT_FLOAT_EQ(slider->value, 0.f);

    // Dead, it stays and hears on: each further hit (even of 0) sends DIED again, then HEALTHCHANGED 0.
    for (int hit : {500, 0}) {
        seen.clear();
        damage(*target, hit, shooter);
        a = answers();
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a[0].type, MessageType::DIED);
        EXPECT_EQ(a[1].b, 0);
        EXPECT_EQ(target->getComponent<Health>()->curHealth(), 0);
    }
    EXPECT_FALSE(target->isDestroyed());

    // A negative damage raises health, past the maximum if large enough.
    damage(*target, -150);
    EXPECT_EQ(target->getComponent<Health>()->curHealth(), 150);
    EXPECT_FLOAT_EQ(slider->value, 1.f);  // the slider's own range holds it at the top
}

TEST_F(HealthTest, PayloadsOfTheWrongClassChangeNothing) {
    HealthData wrongForDamage;
    wrongForDamage.curHealth = 1;
    DamageData wrongForHealth;
    wrongForHealth.damage = 40;
    MessageHandler* h = target->getComponent<MessageHandler>();
    h->GiveMessage(MessageType::DAMAGED, shooter, &wrongForDamage);
    h->GiveMessage(MessageType::DAMAGED, shooter, nullptr);
    h->GiveMessage(MessageType::HEALTHCHANGED, shooter, &wrongForHealth);
    EXPECT_EQ(target->getComponent<Health>()->curHealth(), 100);
    EXPECT_TRUE(answers().size() == 1u && answers()[0].type == MessageType::HEALTHCHANGED);  // only the one sent by hand
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
}

TEST_F(MessageBus, HealthBarEdgeCases) {
    // A handler that does not list HEALTHCHANGED leaves the bar still; maxHealth 0 shows an empty bar.
    SceneObject& quiet = activeScene().createObject("Quiet");
    handlerOn(quiet, {MessageType::DAMAGED});
    quiet.addComponent<Health>();
    auto* s1 = activeScene().createObject("S1").addComponent<Slider>();
    s1->value = 0.9f;
    quiet.addComponent<HealthUi>()->slider = Ref<Slider>(s1);

    SceneObject& zero = activeScene().createObject("Zero");
    handlerOn(zero, allTypes());
    zero.addComponent<Health>()->maxHealth = 0;
    auto* s2 = activeScene().createObject("S2").addComponent<Slider>();
    s2->value = 0.9f;
    zero.addComponent<HealthUi>()->slider = Ref<Slider>(s2);
    steps(1);
    damage(quiet, 10);
    damage(zero, 10);
    EXPECT_EQ(quiet.getComponent<Health>()->curHealth(), 90);
    EXPECT_FLOAT_EQ(s1->value, 0.9f);
    EXPECT_FLOAT_EQ(s2->value, 0.f);
}

}  // namespace
}  // namespace combattest
