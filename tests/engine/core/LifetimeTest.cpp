// Handles, deferred destruction, lookups and template copies.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/RuntimeState.h"

using namespace eng;

namespace {

struct Counter : Component {
    int frames = 0;
    int destroyed = 0;
    void onFrame() override { ++frames; }
    void onDestroy() override { ++destroyed; }
};

// A template part that points at another part of the same template and at something outside.
struct Pointer : Component {
    Ref<SceneObject> target;
    Ref<Counter> counter;
    Ref<SceneObject> outside;
    static void reflect(Reflector<Pointer>& r) {
        r.field("target", &Pointer::target).field("counter", &Pointer::counter).field("outside", &Pointer::outside);
    }
};
ENG_COMPONENT(Pointer, Component)
ENG_COMPONENT(Counter, Component)

struct Collider0 : Component {};
struct Box0 : Collider0 {};
ENG_COMPONENT(Collider0, Component)
ENG_COMPONENT(Box0, Collider0)

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
};

TEST_F(Lifetime, HandlesReadAsNoneFromTheMarkAndGoDeadWithTheMemory) {
    auto& o = activeScene().createObject("Coin");
    o.setTag("Coin");
    auto* c = o.addComponent<Counter>();
    auto& child = activeScene().createObject("Sparkle", &o);
    Ref<SceneObject> ref = o.ref();
    Ref<SceneObject> childRef = child.ref();
    Ref<Counter> cref(c);
    Ref<Counter> copy = cref;
    engine().step(0.01f);
    destroy(o);
    // Marked: not present, in this very frame, through every handle and for the whole tree.
    for (bool present : {ref.present(), childRef.present(), cref.present(), copy.present(), static_cast<bool>(ref)})
        EXPECT_FALSE(present);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(cref == Ref<Counter>());
    EXPECT_EQ(cref.get(), nullptr);
    EXPECT_EQ(Ref<Counter>(c), nullptr);               // a handle made after the mark too
    EXPECT_EQ(findWithTag("Coin"), nullptr);           // lookups skip it at once
    EXPECT_EQ(activeScene().findFirst<Counter>(), nullptr);
    EXPECT_EQ(ref->name(), "Coin");                    // the memory stays until step 7
    engine().step(0.01f);
    EXPECT_THROW(ref->name(), DeadHandleError);
    EXPECT_THROW((void)cref->frames, DeadHandleError);
}

// Keeps, while it goes, a handle to its own object made only then.
struct LateHolder : Component {
    static Ref<SceneObject> held;
    void onDestroy() override { held = Ref<SceneObject>(&object()); }
};
Ref<SceneObject> LateHolder::held;
ENG_COMPONENT(LateHolder, Component)

TEST_F(Lifetime, AHandleFirstMadeAfterTheMarkReadsAsNoneAndGoesDeadWithTheMemory) {
    // Nothing held a handle to these before they were marked.
    auto& o = activeScene().createObject("Coin");
    auto* c = o.addComponent<Counter>();
    o.addComponent<LateHolder>();
    auto& survivor = activeScene().createObject("Rock");
    auto* kept = survivor.addComponent<Counter>();
    destroy(o);
    destroy(*kept);
    EXPECT_FALSE(Ref<SceneObject>(&o));
    EXPECT_FALSE(Ref<Counter>(c));
    EXPECT_FALSE(Ref<Counter>(kept));
    EXPECT_TRUE(Ref<SceneObject>(&survivor));
    EXPECT_EQ(Ref<SceneObject>(&o).target(), &o);  // its memory is there until step 7
    engine().step(0.01f);
    EXPECT_FALSE(LateHolder::held);
    EXPECT_THROW(LateHolder::held->name(), DeadHandleError);
    LateHolder::held.reset();
}

TEST_F(Lifetime, AComponentDestroyedAloneReadsAsNoneAtOnce) {
    auto& o = activeScene().createObject("Door");
    auto* c = o.addComponent<Counter>();
    Ref<Counter> cref(c);
    destroy(*c);
    EXPECT_FALSE(cref);
    EXPECT_TRUE(o.ref());                              // its object stays
    EXPECT_EQ(o.getComponent<Counter>(), nullptr);
    engine().step(0.01f);
    EXPECT_TRUE(o.components().empty());
}

int g_victimFrames = 0;
struct Victim : Component {
    void onFrame() override { ++g_victimFrames; }
};

struct Killer : Component {
    Ref<SceneObject> victim;
    void onFrame() override {
        if (victim) destroy(*victim);
    }
};

TEST_F(Lifetime, MarkedObjectsGetNoMoreMoments) {
    // The killer comes first in creation order and marks the victim during the same walk.
    auto* killer = activeScene().createObject("K").addComponent<Killer>();
    auto& v = activeScene().createObject("V");
    v.addComponent<Victim>();
    killer->victim = v.ref();
    g_victimFrames = 0;
    engine().step(0.01f);
    EXPECT_EQ(g_victimFrames, 0);
    EXPECT_FALSE(killer->victim.present());  // freed at step 7 of the same frame
}

TEST_F(Lifetime, DelayedDestructionWaitsInScaledTime) {
    auto& o = activeScene().createObject("Puff");
    Ref<SceneObject> ref = o.ref();
    destroy(o, 0.5f);
    engine().runFrames(4, 0.1f);
    EXPECT_TRUE(ref.present());
    EXPECT_NE(findObject("Puff"), nullptr);
    setTimeScale(0.f);
    engine().runFrames(10, 0.1f);
    EXPECT_TRUE(ref.present());
    setTimeScale(1.f);
    engine().runFrames(2, 0.1f);
    EXPECT_FALSE(ref.present());
}

TEST_F(Lifetime, DestroyingAParentTakesItsChildren) {
    auto& parent = activeScene().createObject("P");
    auto& child = activeScene().createObject("C", &parent);
    auto* c = child.addComponent<Counter>();
    (void)c;
    Ref<SceneObject> childRef = child.ref();
    destroy(parent);
    engine().step(0.01f);
    EXPECT_FALSE(childRef.present());
    EXPECT_TRUE(activeScene().objects().empty());
}

TEST_F(Lifetime, LookupsByTagNameAndType) {
    auto& a = activeScene().createObject("Wall");
    a.setTag("Ground");
    auto& b = activeScene().createObject("Floor");
    b.setTag("Ground");
    auto& hidden = activeScene().createObject("Hidden");
    hidden.setActive(false);
    auto* inner = activeScene().createObject("Inner", &hidden).addComponent<Box0>();
    auto* box = b.addComponent<Box0>();
    EXPECT_EQ(findWithTag("Ground"), &a);  // first active in creation order
    a.setActive(false);
    EXPECT_EQ(findWithTag("Ground"), &b);
    EXPECT_EQ(activeScene().findFirst<Collider0>(), box);  // subtypes match
    EXPECT_EQ(activeScene().findAll<Collider0>(true).size(), 2u);
    // Component itself: every component, in creation order.
    EXPECT_EQ(activeScene().findFirst<Component>(), box);
    EXPECT_EQ(activeScene().findAll<Component>(true), (std::vector<Component*>{inner, box}));
    EXPECT_EQ(hidden.getComponentInChildren<Box0>(), nullptr);
    EXPECT_EQ(hidden.getComponentInChildren<Box0>(true), inner);
    EXPECT_EQ(inner->object().getComponentInParent<Box0>(), inner);
    b.setName("Renamed");
    EXPECT_EQ(findObject("Floor"), nullptr);
    EXPECT_EQ(findObject("Renamed"), &b);
}

TEST_F(Lifetime, SetParentKeepsTheWorldTransform) {
    auto& p = activeScene().createObject("P");
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    p.setLocalScale({2, 2, 2});
    auto& c = activeScene().createObject("C");
    c.setPosition({1, 2, 3});
    c.setParent(&p, true);
    EXPECT_NEAR(glm::distance(c.position(), Vec3(1, 2, 3)), 0.f, 1e-5f);
    EXPECT_NEAR(c.lossyScale().x, 1.f, 1e-6f);
    c.setParent(nullptr, false);
    EXPECT_NE(c.position(), Vec3(1, 2, 3));  // local values kept, world changes
    auto& d = activeScene().createObject("D", &p);
    d.setSiblingIndex(0);
    EXPECT_EQ(p.child(0), &d);
}

TEST_F(Lifetime, TemplateCopiesRepointInternalReferences) {
    auto& outsider = activeScene().createObject("Outsider");
    Template tpl("Turret");
    auto& root = tpl.createObject("Turret");
    auto& barrel = tpl.createObject("Barrel", &root);
    barrel.setLocalPosition({0, 1, 0});
    auto* counter = barrel.addComponent<Counter>();
    auto* ptr = root.addComponent<Pointer>();
    ptr->target = barrel.ref();
    ptr->counter = Ref<Counter>(counter);
    ptr->outside = outsider.ref();

    auto& a = instantiate(tpl, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    auto& b = instantiate(tpl);
    auto* pa = a.getComponent<Pointer>();
    auto* pb = b.getComponent<Pointer>();
    EXPECT_EQ(pa->target.get(), a.findChild("Barrel"));
    EXPECT_EQ(pb->target.get(), b.findChild("Barrel"));
    EXPECT_EQ(pa->counter.get(), a.findChild("Barrel")->getComponent<Counter>());
    EXPECT_EQ(pa->outside.get(), &outsider);  // outside references stay
    EXPECT_NEAR(a.findChild("Barrel")->position().x, 5.f, 1e-6f);
    EXPECT_EQ(b.position(), Vec3(0.f));       // no position: the template's own
    EXPECT_EQ(tpl.root().getComponent<Pointer>()->target.get(), &barrel);  // the template is untouched
}

TEST_F(Lifetime, SurvivorsMoveIntoTheNextSceneAndLookupsSeeThem) {
    auto& holder = activeScene().createObject("Holder");
    holder.setTag("Danger");
    holder.setSurvivesLoad(true);
    auto& gone = activeScene().createObject("Gone");
    Ref<SceneObject> goneRef = gone.ref();
    engine().loadSceneNow(std::make_unique<CodeScene>("Next", 1, [](Scene& s) { s.createObject("Fresh"); }));
    EXPECT_EQ(activeScene().name(), "Next");
    EXPECT_EQ(findWithTag("Danger"), &holder);
    EXPECT_NE(findObject("Fresh"), nullptr);
    EXPECT_FALSE(goneRef.present());
}

}  // namespace

namespace {

// Settings copy with a template; run-time state and listeners start fresh in every copy.
struct Launcher : Component {
    float power = 1.f;
    Event fired;
    int hits = 0;
    void Hit() { ++hits; }
    struct State {
        int shots = 0;
        int channel = -1;
    };
    RuntimeState<State> state;
};
ENG_COMPONENT(Launcher, Component)

TEST_F(Lifetime, TemplateCopiesStartTheirRunTimeStateAndListenersFresh) {
    Template tpl("Launcher");
    auto* original = tpl.createObject("Launcher").addComponent<Launcher>();
    original->power = 7.f;
    original->state->shots = 3;
    original->state->channel = 5;
    original->fired += [] {};
    auto* copy = instantiate(tpl).getComponent<Launcher>();
    EXPECT_EQ(copy->power, 7.f);
    EXPECT_EQ(copy->state->shots, 0);
    EXPECT_EQ(copy->state->channel, -1);  // the state's own defaults
    EXPECT_EQ(copy->fired.listenerCount(), 0u);
}

TEST_F(Lifetime, BoundMethodsAndTagLookupsFollowTheTargetsLife) {
    auto& avatar = activeScene().createObject("Avatar");
    avatar.setTag("Player");
    auto* source = avatar.addComponent<Launcher>();
    auto* listener = activeScene().createObject("Manager").addComponent<Launcher>();
    EXPECT_EQ(componentWithTag<Launcher>("Player").get(), source);
    EXPECT_EQ(componentWithTag<Counter>("Player"), nullptr);   // the object lacks one
    EXPECT_EQ(componentWithTag<Launcher>("Nobody"), nullptr);
    EXPECT_EQ(objectWithTag("Player").get(), &avatar);

    source->fired += bindMethod(*listener, &Launcher::Hit);
    source->fired.raise();
    EXPECT_EQ(listener->hits, 1);
    destroy(listener->object());
    source->fired.raise();  // marked: not called (its memory is still there to check)
    EXPECT_EQ(listener->hits, 1);
    engine().step(0.01f);
    source->fired.raise();  // gone: not called either (the sanitizer build checks no memory is read)
    destroy(avatar);
    EXPECT_EQ(componentWithTag<Launcher>("Player"), nullptr);
}

}  // namespace

namespace {

// Renamed away and back, then destroyed: the name's lookup forgets it (its entry was listed once).
TEST_F(Lifetime, RenamedBackThenDestroyedLeavesTheLookup) {
    Scene& s = activeScene();
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 4; ++i) crates.push_back(&s.createObject("Crate"));
    crates[0]->setName("Box");
    crates[0]->setName("Crate");
    crates[0]->setTag("Loot");
    crates[0]->setTag("Untagged");
    EXPECT_EQ(s.find("Crate"), crates[0]);
    destroy(*crates[0]);
    engine().step(0.02f);
    EXPECT_EQ(s.find("Crate"), crates[1]);
    EXPECT_EQ(s.findWithTag("Untagged"), crates[1]);
    EXPECT_EQ(s.find("Box"), nullptr);
}

// Destroying most of a large scene, a few at a time: every lookup keeps creation order and skips
// what went, the frame walk reaches exactly the survivors, and the object list shows no holes.
TEST_F(Lifetime, DestroyingManyKeepsLookupsInCreationOrder) {
    Scene& s = activeScene();
    std::vector<SceneObject*> all;
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = s.createObject("Crate");
        o.setTag("Loot");
        o.addComponent<Counter>();
        all.push_back(&o);
    }
    engine().step(0.02f);
    std::vector<SceneObject*> kept;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 200; ++i)
            if (all[size_t(i)] && i % 5 == round && i % 7 != 0) {
                destroy(*all[size_t(i)]);
                all[size_t(i)] = nullptr;
            }
        engine().step(0.02f);
        kept.clear();
        for (SceneObject* o : all)
            if (o) kept.push_back(o);
        EXPECT_EQ(s.findAllWithTag("Loot"), kept) << "round " << round;
        EXPECT_EQ(s.find("Crate"), kept.front());
        std::vector<SceneObject*> owners;
        for (Counter* c : s.findAll<Counter>()) owners.push_back(&c->object());
        EXPECT_EQ(owners, kept);
        ASSERT_EQ(s.objects().size(), kept.size());
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(s.objects()[i].get(), kept[i]);
        EXPECT_EQ(s.componentCount(), kept.size());
    }
    // Only the survivors ran their frame after the last round.
    const int before = kept.front()->getComponent<Counter>()->frames;
    engine().step(0.02f);
    for (SceneObject* o : kept) EXPECT_EQ(o->getComponent<Counter>()->frames, before + 1);
    // A renamed survivor moves between the name indexes and keeps its place among its new peers.
    kept[3]->setName("Barrel");
    kept[1]->setName("Barrel");
    EXPECT_EQ(s.find("Barrel"), kept[1]);
}

}  // namespace
