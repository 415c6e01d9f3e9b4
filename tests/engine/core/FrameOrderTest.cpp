// The frame runs its moments in the documented order; new components join at the right point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {

// Logs component moments and system hooks as text in one shared list, so that their order relative
// to each other can be compared with an exact expected sequence. Recorder prefixes its entries
// with its tag and RecordingSystem with "sys."; the tests then drive the engine by hand and read
// the list. The fixture empties it before each test, and tests clear it again to drop the entries
// of their own setup. The event test at the end needs neither the engine nor the list.
std::vector<std::string> g_calls;

struct Recorder : Component {
    std::string tag = "r";
    bool spawnInStep = false;
    void onCreate() override { g_calls.push_back(tag + ".create"); }
    void onEnable() override { g_calls.push_back(tag + ".enable"); }
    void onDisable() override { g_calls.push_back(tag + ".disable"); }
    void onFirstFrame() override { g_calls.push_back(tag + ".first"); }
    void onFrame() override { g_calls.push_back(tag + ".frame"); }
    void onPhysicsStep() override {
        g_calls.push_back(tag + ".step");
        if (spawnInStep) {
            // Cleared before the spawn, so later physics steps add no further objects.
            spawnInStep = false;
            auto* child = object().scene()->createObject("Spawned").addComponent<Recorder>();
            // The tag is set after addComponent has returned, so the child's create and enable
            // entries still carry the default "r".
            child->tag = "new";
        }
    }
    void onDestroy() override { g_calls.push_back(tag + ".destroy"); }
};

struct RecordingSystem : System {
    void beginFrame() override { g_calls.push_back("sys.begin"); }
    void simulate(float) override { g_calls.push_back("sys.simulate"); }
    void deliverContacts() override { g_calls.push_back("sys.contacts"); }
    void afterFrame() override { g_calls.push_back("sys.after"); }
    void render() override { g_calls.push_back("sys.render"); }
};

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // Cleared after the reset, so anything logged while old components are torn down is
        // dropped too.
        g_calls.clear();
    }
};

TEST_F(FrameOrder, MomentsFollowTheDocumentedOrder) {
    engine().getOrAddSystem<RecordingSystem>();
    auto* r = activeScene().createObject("A").addComponent<Recorder>();
    r->tag = "a";
    r->spawnInStep = true;
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create", "r.enable"}));  // inside addComponent
    g_calls.clear();
    engine().step(1.f / 50.f);  // exactly one physics step
    // The spawned component has no "new.step" entry: it joins during the physics step and gets its
    // first frame only after the contacts.
    std::vector<std::string> expected{
        "sys.begin", "a.first", "a.step",
        "r.create", "r.enable",             // made inside the step: created at once (named after)
        "sys.simulate", "sys.contacts",
        "new.first",                        // first frame before anyone's onFrame
        "a.frame", "new.frame", "sys.after", "sys.render"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(FrameOrder, PhysicsStepsFollowAccumulatedScaledTime) {
    auto* r = activeScene().createObject("A").addComponent<Recorder>();
    // Counts the default tag, so the recorders in this test must keep it.
    auto steps = [&] { return std::count(g_calls.begin(), g_calls.end(), "r.step"); };
    struct Case {
        float scale;
        float dt;
        int frames;
        long expectedSteps;
    } cases[] = {{1.f, 1.f / 60.f, 60, 50}, {1.f, 0.25f, 4, 50}, {0.f, 0.1f, 10, 0}, {0.5f, 0.02f, 10, 5}};
    // A physics step covers 0.02 s of scaled time: 60 frames of 1/60 s and 4 of 0.25 s both make 1
    // s, so 50 steps, while 10 frames of 0.02 s at half scale make 0.1 s, so 5.
    for (auto& c : cases) {
        resetAll();
        g_calls.clear();
        r = activeScene().createObject("A").addComponent<Recorder>();
        setTimeScale(c.scale);
        engine().runFrames(c.frames, c.dt);
        EXPECT_EQ(steps(), c.expectedSteps) << "scale " << c.scale << " dt " << c.dt;
    }
    (void)r;
}

TEST_F(FrameOrder, RealFramesAreCappedButSteppedFramesAreNot) {
    engine().frame(2.f);
    EXPECT_FLOAT_EQ(gameTime().deltaTime, 1.f / 3.f);
    engine().step(2.f);
    EXPECT_FLOAT_EQ(gameTime().deltaTime, 2.f);
    setTimeScale(0.f);
    engine().step(1.f);
    EXPECT_FLOAT_EQ(gameTime().deltaTime, 0.f);
    // The clock adds up scaled time: the capped third of a second, then 2 s, then nothing at scale
    // 0.
    EXPECT_NEAR(gameTime().clock, 1.f / 3.f + 2.f, 1e-6);
}

TEST_F(FrameOrder, InactiveComponentWaitsForItsFirstFrame) {
    auto& o = activeScene().createObject("A");
    o.setActive(false);
    o.addComponent<Recorder>();
    engine().step(0.01f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create"}));
    g_calls.clear();
    o.setActive(true);
    engine().step(0.01f);
    // The two calls of 0.01 s add up to one physics step of 0.02 s, so "r.step" appears here
    // although neither call is long enough alone.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.enable", "r.first", "r.step", "r.frame"}));
}

TEST_F(FrameOrder, DisablingStopsMomentsAndTellsTheComponent) {
    auto* r = activeScene().createObject("A").addComponent<Recorder>();
    engine().step(0.01f);
    g_calls.clear();
    r->setEnabled(false);
    // With the earlier 0.01 s a physics step falls due here, yet the disabled component logs
    // neither a step nor a frame.
    engine().step(0.01f);
    r->setEnabled(true);
    // No engine step follows the second setEnabled, so "r.enable" must come from inside that call.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.disable", "r.enable"}));
}

TEST(Events, RaiseCallsListenersInSubscriptionOrder) {
    Event e;
    e.raise();  // no listener: nothing
    std::vector<int> order;
    e += [&] { order.push_back(1); };
    e += [&] { order.push_back(2); };
    e.raise();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
