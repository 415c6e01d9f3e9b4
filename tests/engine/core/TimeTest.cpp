// Routines and timed calls follow the scaled game clock.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {

// Checks that routines and named timed calls advance with scaled game time, by having small
// components count how often they run. Each test begins from resetAll, puts a component on a new
// object in the active scene, starts a routine or schedules "Tick", then advances the engine by
// frames of a fixed length and compares the counters. The time scale is shared engine state, so a
// test that stops time sets it back to 1 before expecting progress.
struct Window3s : Component {
    int opened = 0, closed = 0;
    Routine Run() {
        ++opened;
        co_await waitSeconds(3.f);
        ++closed;
    }
    Routine EveryFrame(int* counter) {
        for (;;) {
            ++*counter;
            co_await nextFrame();
        }
    }
};

struct Ticker : Component {
    int ticks = 0;
    int stopAfter = -1;
    void Tick() {
        ++ticks;
        // Cancels from inside the call being run. The default of -1 never matches, since ticks has
        // already risen to at least 1 here.
        if (ticks == stopAfter) cancelCalls("Tick");
    }
    static void reflect(Reflector<Ticker>& r) { r.op("Tick", &Ticker::Tick); }
};
ENG_COMPONENT(Ticker, Component)

class TimeRules : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
};

TEST_F(TimeRules, RoutineRunsToItsFirstWaitAndHoldsWhilePaused) {
    auto* w = activeScene().createObject("W").addComponent<Window3s>();
    w->startRoutine("Run", w->Run());
    EXPECT_EQ(w->opened, 1);  // inside the start call
    // Quarter seconds are exact in binary, so 10 + 2 frames reach exactly 3.0 s with no rounding
    // short of the wait.
    engine().runFrames(10, 0.25f);  // 2.5 s
    EXPECT_EQ(w->closed, 0);
    setTimeScale(0.f);
    engine().runFrames(100, 0.25f);  // paused: the window stays open
    EXPECT_EQ(w->closed, 0);
    setTimeScale(1.f);
    engine().runFrames(2, 0.25f);  // 3.0 s in all
    EXPECT_EQ(w->closed, 1);
}

TEST_F(TimeRules, RoutinesStopByNameAndEndWithTheirOwner) {
    auto& o = activeScene().createObject("W");
    auto* w = o.addComponent<Window3s>();
    int frames = 0;
    w->startRoutine("Loop", w->EveryFrame(&frames));
    engine().runFrames(3, 0.1f);
    EXPECT_EQ(frames, 4);  // once at start, then once per frame
    w->stopRoutine("Loop");
    engine().runFrames(3, 0.1f);
    EXPECT_EQ(frames, 4);
    // The start call itself runs one round, taking frames from 4 to 5; destroying the owner must
    // prevent a sixth.
    w->startRoutine("Loop", w->EveryFrame(&frames));
    destroy(o);
    engine().runFrames(3, 0.1f);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(TimeRules, TimedCallsByName) {
    auto* t = activeScene().createObject("T").addComponent<Ticker>();
    struct Case {
        const char* what;
        float first, period;
        bool repeating;
        float frame;
        int frames;
        int expected;
    } cases[] = {
        {"once after 1 s", 1.f, 0.f, false, 0.25f, 8, 1},
        {"every 0.5 s from 0.5 s", 0.5f, 0.5f, true, 0.25f, 8, 4},
        {"period shorter than a frame runs as often as due", 0.f, 0.1f, true, 0.5f, 2, 10},
        {"period of 0 runs once per frame", 0.f, 0.f, true, 0.1f, 7, 7},
    };
    for (auto& c : cases) {
        // All cases share one Ticker, so a repeating call left from the case before would add to
        // this count.
        t->cancelCalls("Tick");
        engine().step(0.f);
        t->ticks = 0;
        if (c.repeating) t->callRepeating("Tick", c.first, c.period);
        else t->callAfter("Tick", c.first);
        EXPECT_TRUE(t->isCallScheduled("Tick"));
        engine().runFrames(c.frames, c.frame);
        EXPECT_EQ(t->ticks, c.expected) << c.what;
    }
}

TEST_F(TimeRules, RepeatsWithinOneFrameStopAsSoonAsOneCancels) {
    auto* t = activeScene().createObject("T").addComponent<Ticker>();
    t->stopAfter = 3;
    // A 1 s frame has room for about 100 calls at this period; the third must end them within that
    // frame.
    t->callRepeating("Tick", 0.f, 0.01f);
    engine().step(1.f);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_FALSE(t->isCallScheduled("Tick"));
}

TEST_F(TimeRules, TimedCallsWaitWhileTimeIsStopped) {
    auto* t = activeScene().createObject("T").addComponent<Ticker>();
    t->callRepeating("Tick", 0.5f, 0.5f);
    setTimeScale(0.f);
    engine().runFrames(20, 0.25f);
    EXPECT_EQ(t->ticks, 0);
    setTimeScale(1.f);
    engine().runFrames(2, 0.25f);
    EXPECT_EQ(t->ticks, 1);
}

}  // namespace
