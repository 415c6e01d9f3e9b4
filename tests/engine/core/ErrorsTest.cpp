// Game code that throws: one call is dropped and logged once, the game goes on; strict errors stop.
// And operations that reach a component before its first frame.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneSource.h"
#include "engine/core/System.h"

using namespace eng;

namespace {

// Throws from the moment named in `throwIn`, every time it runs.
struct Faulty : Component {
    std::string throwIn;
    int frames = 0;
    void check(const char* moment) {
        if (throwIn == moment) throw std::runtime_error(std::string("broken ") + moment);
    }
    void onCreate() override { check("onCreate"); }
    void onEnable() override { check("onEnable"); }
    void onFirstFrame() override { check("onFirstFrame"); }
    void onPhysicsStep() override { check("onPhysicsStep"); }
    void onFrame() override {
        ++frames;
        check("onFrame");
    }
    void onDisable() override { check("onDisable"); }
    void onDestroy() override { check("onDestroy"); }
    void Fire() { check("Fire"); }
    Routine Loop() {
        for (;;) {
            co_await nextFrame();
            check("routine");
        }
    }
    static void reflect(Reflector<Faulty>& r) { r.op("Fire", &Faulty::Fire); }
};
ENG_COMPONENT(Faulty, Component)

struct Healthy : Component {
    int frames = 0;
    void onFrame() override { ++frames; }
};
ENG_COMPONENT(Healthy, Component)

class Errors : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    size_t errorLines() const {
        size_t n = 0;
        for (auto& l : engine().log().lines()) n += l.rfind("error: ", 0) == 0;
        return n;
    }
};

TEST_F(Errors, AThrowingMomentIsLoggedOnceWithPathTypeAndMomentAndTheGameGoesOn) {
    const char* moments[] = {"onCreate", "onEnable", "onFirstFrame", "onPhysicsStep", "onFrame",
                             "Fire", "routine", "onDisable", "onDestroy"};
    for (const char* moment : moments) {
        SCOPED_TRACE(moment);
        resetAll();
        engine().setStrictErrors(false);
        auto& holder = activeScene().createObject("Level");
        auto* healthy = activeScene().createObject("Other").addComponent<Healthy>();
        Template tpl("Turret");
        tpl.createObject("Turret").addComponent<Faulty>()->throwIn = moment;
        auto& obj = instantiate(tpl, &holder);  // onCreate and onEnable inside this call
        auto* f = obj.getComponent<Faulty>();
        f->callRepeating("Fire", 0.f, 0.f);
        f->startRoutine(f->Loop());
        engine().runFrames(3, 1.f / 50.f);
        destroy(obj);
        engine().runFrames(2, 1.f / 50.f);

        EXPECT_EQ(healthy->frames, 5);  // the rest of the game ran every frame
        EXPECT_EQ(errorLines(), 1u);    // thrown up to three times, logged once
        std::string expected = std::string("error: Level/Turret: Faulty ") + moment + " threw: broken " + moment;
        bool found = false;
        for (auto& l : engine().log().lines()) found = found || l.rfind(expected, 0) == 0;
        EXPECT_TRUE(found) << engine().log().lines().back();
        EXPECT_GE(engine().droppedErrors(), 1);
    }
}

TEST_F(Errors, StrictErrorsPassTheExceptionToTheCallerOfTheFrame) {
    EXPECT_TRUE(engine().strictErrors());  // what tests get
    auto* f = activeScene().createObject("Turret").addComponent<Faulty>();
    f->throwIn = "onFrame";
    EXPECT_THROW(engine().step(0.01f), std::runtime_error);
    EXPECT_EQ(errorLines(), 1u);
    f->throwIn = "Fire";
    EXPECT_THROW(invoke(Binding{f->ref(), "Fire", {}}), std::runtime_error);
    EXPECT_EQ(errorLines(), 2u);
}

// A jump pressed on the first frame of a level: the click runs in step 1, before step 2 would
// give the avatar its first frame.
struct Avatar : Component {
    Ref<SceneObject> body;
    int firstFrames = 0;
    int jumps = 0;
    void onFirstFrame() override {
        ++firstFrames;
        body = object().ref();
    }
    void Jump() {
        body->name();  // throws on an empty handle
        ++jumps;
    }
    static void reflect(Reflector<Avatar>& r) { r.op("Jump", &Avatar::Jump); }
};
ENG_COMPONENT(Avatar, Component)

TEST_F(Errors, AnOperationBeforeTheFirstFrameRunsThatFirstFrameFirstAndOnlyOnce) {
    auto* a = activeScene().createObject("Player").addComponent<Avatar>();
    EXPECT_TRUE(invoke(Binding{a->ref(), "Jump", {}}));  // strict: would throw without the rule
    EXPECT_EQ(a->firstFrames, 1);
    EXPECT_EQ(a->jumps, 1);
    engine().step(0.01f);
    EXPECT_EQ(a->firstFrames, 1);

    // A timed call due before the component's first frame (made during the frame walk) too.
    auto* late = activeScene().createObject("Late").addComponent<Avatar>();
    late->callAfter("Jump", 0.f);
    // Inactive components keep waiting: the operation runs without it, as it would later.
    auto& hidden = activeScene().createObject("Hidden");
    hidden.setActive(false);
    auto* h = hidden.addComponent<Avatar>();
    h->body = hidden.ref();
    EXPECT_TRUE(invoke(Binding{h->ref(), "Jump", {}}));
    EXPECT_EQ(h->firstFrames, 0);
    engine().step(0.01f);
    EXPECT_EQ(late->firstFrames, 1);
    EXPECT_EQ(late->jumps, 1);
}

// A service that throws from the hook named in `throwIn` (a layout, a draw, an audio update).
struct FaultySystem final : System {
    std::string throwIn;
    int renders = 0;
    void check(const char* hook) {
        if (throwIn == hook) throw std::runtime_error(std::string("broken ") + hook);
    }
    void beginFrame() override { check("beginFrame"); }
    void prePhysicsStep(float) override { check("prePhysicsStep"); }
    void simulate(float) override { check("simulate"); }
    void deliverContacts() override { check("deliverContacts"); }
    void afterFrame() override { check("afterFrame"); }
    void render() override {
        check("render");
        ++renders;
    }
    void endFrame() override { check("endFrame"); }
    void sceneUnloading(Scene&) override { check("sceneUnloading"); }
    void sceneBuilt(Scene&) override { check("sceneBuilt"); }
    void sceneStarted(Scene&) override { check("sceneStarted"); }
};

struct LaterSystem final : System {
    int renders = 0;
    void render() override { ++renders; }
    int order() const override { return 10; }
};

TEST_F(Errors, AnErrorInASystemHookDropsThatCallAndTheGameGoesOn) {
    const char* hooks[] = {"beginFrame", "prePhysicsStep", "simulate", "deliverContacts", "afterFrame",
                           "render",     "endFrame",       "sceneUnloading", "sceneBuilt", "sceneStarted"};
    for (const char* hook : hooks) {
        SCOPED_TRACE(hook);
        resetAll();
        engine().setStrictErrors(false);
        auto& faulty = engine().getOrAddSystem<FaultySystem>();
        auto& later = engine().getOrAddSystem<LaterSystem>();
        faulty.throwIn = hook;
        auto* healthy = activeScene().createObject("Other").addComponent<Healthy>();
        engine().runFrames(3, 1.f / 50.f);
        EXPECT_EQ(healthy->frames, 3);  // the first scene ran every frame
        // A scene swap runs the swap hooks (and frees the first scene's objects).
        engine().loadSceneNow(std::make_unique<CodeScene>("Next", 1, nullptr));
        engine().runFrames(2, 1.f / 50.f);

        EXPECT_EQ(later.renders, 5);    // the next system still got every call
        EXPECT_EQ(errorLines(), 1u);
        const std::string expected = std::string("error: FaultySystem ") + hook + " threw: broken " + hook;
        EXPECT_EQ(engine().log().lines().at(0).rfind(expected, 0), 0u) << engine().log().lines().at(0);
        EXPECT_GE(engine().droppedErrors(), 1);
    }

    // Strict (tests, --strict): the error leaves the frame, logged once.
    resetAll();
    engine().getOrAddSystem<FaultySystem>().throwIn = "render";
    EXPECT_THROW(engine().step(0.01f), std::runtime_error);
    EXPECT_EQ(errorLines(), 1u);
}

}  // namespace
