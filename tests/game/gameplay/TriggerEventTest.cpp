// Scene events on triggers: a finish line ending the level as won, the tag filter and `once`.
#include <gtest/gtest.h>

#include "game/gameplay/LevelFixture.h"
#include "gameplay/TriggerEvent.h"

namespace gametest {
namespace {

// The level has no balls to collect, so reaching the finish is enough for a win.
class SceneEvent : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        L = level({.balls = 0});
        steps(1);
    }
    TriggerEvent* eventAt(Vec3 at, const char* op) {
        auto* t = triggerAt("Finish", at, 0.5f).addComponent<TriggerEvent>();
        // The event holds its target and the name of the operation to call on it, so each test
        // chooses what entering does.
        t->onEnter.push_back(Binding{L.gsm->ref(), op, {}});
        return t;
    }
    Level L;
};

TEST_F(SceneEvent, FinishLineWinsTheLevel) {
    eventAt(Vec3(3.f, 0.f, 0.f), "OnGameWin");
    // The avatar is still outside the trigger, so nothing may fire yet.
    steps(2);
    EXPECT_FALSE(L.gsm->gameOver());
    L.avatar->setPosition(Vec3(3.f, 0.f, 0.f));
    steps(1);
    EXPECT_TRUE(L.gsm->gameOver());
    EXPECT_EQ(timeScale(), 0.f);
    // The missing revive offer tells a win from a loss, since both stop time.
    EXPECT_FALSE(L.adButton->activeSelf());
}

struct EventCase {
    const char* what;
    const char* tag;   // the filter
    bool once;
    int entries;       // of the avatar
    int calls;
};

TEST_F(SceneEvent, TagAndOnceDecideTheCalls) {
    const EventCase cases[] = {
        {"once", "Player", true, 2, 1},
        {"every entry", "Player", false, 2, 2},
        {"other tag", "Enemy", false, 2, 0},
        {"any tag", "", true, 1, 1},
    };
    float x = 10.f;
    for (const auto& c : cases) {
        auto* t = eventAt(Vec3(x, 0.f, 0.f), "OnCollectBall");  // counts each call
        t->triggerTag = c.tag;
        t->once = c.once;
        // The counter runs on across the cases, so only the difference is compared.
        const int before = L.gsm->collectedBalls();
        for (int i = 0; i < c.entries; ++i) {
            L.avatar->setPosition(Vec3(x, 0.f, 0.f));
            steps(2);
            // Moving 20 units up leaves the trigger, which makes the next pass a new entry.
            L.avatar->setPosition(Vec3(x, 20.f, 0.f));
            steps(2);
        }
        EXPECT_EQ(L.gsm->collectedBalls() - before, c.calls) << c.what;
        // Each case gets its own spot, out of reach of the earlier triggers.
        x += 10.f;
    }
}

}  // namespace
}  // namespace gametest
