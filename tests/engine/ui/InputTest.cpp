// Clicks, holds and shortcuts: front-to-back hit testing, bound operations, hidden subtrees, each
// finger on its own, keys, and scripted presses that go through the same hit testing.
#include "UiFixture.h"

using namespace eng;
using namespace uitest;

namespace {

using Clicks = UiFixture;
using Strings = std::vector<std::string>;

TEST_F(Clicks, TheFrontButtonOfOverlappingOnesGetsTheClick) {
    button("Back", {0, 0}, {200, 100});
    Button& front = button("Front", {50, 0}, {200, 100});
    // A later canvas with a lower sort order lies behind the first one.
    SceneObject& behindCanvas = activeScene().createObject("Behind");
    behindCanvas.addComponent<Canvas>()->sortOrder = -1;
    button("BehindAll", {0, 0}, {600, 300}, &behindCanvas);

    tap(0, {600, 360});  // inside both buttons of the front canvas
    frame();
    tap(0, {560, 360});  // only the back button of the front canvas
    frame();
    tap(0, {900, 250});  // only the canvas behind
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Front", "Back", "BehindAll"}));

    // Raised above the first canvas, the big button covers everything.
    behindCanvas.getComponent<Canvas>()->sortOrder = 1;
    tap(0, centreOf(front.object()));
    frame();
    EXPECT_EQ(probe->calls.back(), "BehindAll");
}

TEST_F(Clicks, AClickIsDownAndUpOnTheSameButton) {
    Button& a = button("A", {-200, 0}, {100, 100});
    Button& b = button("B", {200, 0}, {100, 100});
    down(0, centreOf(a.object()));
    frame();
    EXPECT_TRUE(a.isPressed());
    up(0, centreOf(b.object()));  // released elsewhere
    frame();
    down(0, {10, 10});  // pressed on nothing, released on a button
    up(0, centreOf(a.object()));
    frame();
    EXPECT_TRUE(probe->calls.empty());

    down(0, centreOf(b.object()));
    frame();
    up(0, centreOf(b.object()));
    frame();
    EXPECT_EQ(probe->calls, (Strings{"B"}));
}

TEST_F(Clicks, BoundOperationsRunBeforeRunTimeListenersInTheFrameOfTheRelease) {
    Button& b = button("Go", {0, 0}, {100, 100});
    b.onClick.push_back(Binding{probe->ref(), "Hit", {}});
    uint64_t frameSeen = 0;
    b.addListener([&] {
        probe->calls.push_back("listener");
        frameSeen = engine().time().frame;
    });
    tap(0, centreOf(b.object()));
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Go", "hit", "listener"}));
    EXPECT_EQ(frameSeen, engine().time().frame);

    b.interactable = false;
    tap(0, centreOf(b.object()));
    frame();
    EXPECT_EQ(probe->calls.size(), 3u);
}

TEST_F(Clicks, AnInactiveParentHidesItsChildrenAndTheirClicks) {
    SceneObject& panel = rect("Panel", {0, 0}, {400, 300});
    panel.addComponent<Image>();
    Button& b = button("Inside", {0, 0}, {100, 100}, &panel);
    panel.setActive(false);
    frame();
    EXPECT_TRUE(overlayList().quads.empty());
    tap(0, centreOf(b.object()));
    frame();
    EXPECT_TRUE(probe->calls.empty());

    panel.setActive(true);
    frame();
    EXPECT_EQ(overlayList().quads.size(), 2u);  // the panel, then the button in front
    tap(0, centreOf(b.object()));
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Inside"}));

    // A disabled button takes no click; the panel's picture under it takes the hit instead.
    b.setEnabled(false);
    tap(0, centreOf(b.object()));
    frame();
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(Clicks, OneFingerHoldsTheJetpackWhileAnotherTapsJump) {
    Button& jetpack = button("Jetpack", {-400, -200}, {150, 150});
    jetpack.held = true;
    Button& jump = button("Jump", {400, -200}, {150, 150});
    Image* jetpackImage = jetpack.object().getComponent<Image>();

    down(1, centreOf(jetpack.object()));
    frame();  // 1: acts in the frame it goes down
    frame();  // 2
    EXPECT_TRUE(jetpack.isPressed());
    // The pressed colour tints the button's picture.
    ASSERT_FALSE(overlayList().quads.empty());
    EXPECT_EQ(overlayList().quads[0].color, jetpack.pressedColor * jetpackImage->color);

    down(2, centreOf(jump.object()));
    frame();  // 3
    move(1, centreOf(jetpack.object()) + Vec2(3, 3));
    up(2, centreOf(jump.object()));
    frame();  // 4: jump clicks, the jetpack still acts
    up(1, centreOf(jetpack.object()));
    frame();  // 5: released before acting
    frame();

    int jetpackActs = static_cast<int>(std::count(probe->calls.begin(), probe->calls.end(), "Jetpack"));
    EXPECT_EQ(jetpackActs, 4);
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Jump"), 1);
    EXPECT_FALSE(jetpack.isPressed());

    // A tap inside one frame still acts once.
    tap(1, centreOf(jetpack.object()));
    frame();
    EXPECT_EQ(std::count(probe->calls.begin(), probe->calls.end(), "Jetpack"), 5);
}

TEST_F(Clicks, KeyShortcutsClickOrHold) {
    Button& gravity = button("Gravity", {0, 200}, {100, 100});
    gravity.setKey("g");
    Button& jetpack = button("Jetpack", {0, -200}, {100, 100});
    jetpack.key = "space";  // as scene data sets it, before the button is enabled
    jetpack.held = true;
    jetpack.object().setActive(false);
    jetpack.object().setActive(true);

    engine().input().pushKey(Key::G, true);
    frame();
    frame();  // still held: no second click
    engine().input().pushKey(Key::G, false);
    engine().input().pushKey(Key::Space, true);
    frame();
    frame();
    frame();
    EXPECT_TRUE(jetpack.isPressed());
    engine().input().pushKey(Key::Space, false);
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Gravity", "Jetpack", "Jetpack", "Jetpack"}));

    // A hidden button's shortcut does nothing.
    gravity.object().setActive(false);
    engine().input().pushKey(Key::G, true);
    frame();
    EXPECT_EQ(probe->calls.size(), 4u);
}

TEST_F(Clicks, PressButtonClicksANamedButtonThroughHitTesting) {
    button("Restart", {0, 0}, {100, 100});
    button("Hidden", {300, 0}, {100, 100}).object().setActive(false);
    EXPECT_TRUE(ui().pressButton("Restart"));
    EXPECT_FALSE(ui().pressButton("Hidden"));
    EXPECT_FALSE(ui().pressButton("Nothing"));
    EXPECT_TRUE(probe->calls.empty());  // queued for the next frame's input
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Restart"}));

    // Covered by a panel, the press lands on the panel, as a finger's would.
    rect("Cover", {0, 0}, {300, 300}).addComponent<Image>();
    EXPECT_TRUE(ui().pressButton("Restart"));
    frame();
    EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(Clicks, APressButtonActsOnTheDownAndOnlyOnce) {
    Button& jump = button("Jump", {0, 0}, {150, 150});
    jump.actOnPress = true;
    down(1, centreOf(jump.object()));
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Jump"}));
    EXPECT_TRUE(jump.isPressed());
    up(1, centreOf(jump.object()));
    frame();
    tap(2, centreOf(jump.object()));  // a tap inside one frame acts once too
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Jump", "Jump"}));
}

TEST_F(Clicks, PausableControlsStandStillAtTimeScaleZero) {
    Button& flip = button("Flip", {-300, 0}, {150, 150});
    flip.pausable = true;
    flip.actOnPress = true;
    flip.setKey("g");
    Button& jetpack = button("Jetpack", {0, 0}, {150, 150});
    jetpack.pausable = true;
    jetpack.held = true;
    Button& resume = button("Resume", {300, 0}, {150, 150});

    setTimeScale(0.f);
    tap(1, centreOf(flip.object()));
    down(2, centreOf(jetpack.object()));
    engine().input().pushKey(Key::G, true);
    tap(3, centreOf(resume.object()));
    frame();
    // Out of sight while the game stands still: only the resume button is drawn.
    EXPECT_EQ(overlayList().quads.size(), 1u);
    EXPECT_EQ(overlayList().quads[0].color, resume.object().getComponent<Image>()->color);
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Resume"}));

    // A finger already on the jetpack when play goes on does not start it; a new press does.
    setTimeScale(1.f);
    frame();
    up(2, centreOf(jetpack.object()));
    down(2, centreOf(jetpack.object()));
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Resume", "Jetpack"}));
}

TEST_F(Clicks, LosingFocusClicksTheMarkedButtonsThatAreShownAndDropsEveryPress) {
    Button& pause = button("Pause", {0, 0}, {100, 100});
    pause.clickOnFocusLoss = true;
    Button& hidden = button("Hidden", {300, 0}, {100, 100});
    hidden.clickOnFocusLoss = true;
    hidden.object().setActive(false);
    Button& other = button("Other", {-300, 0}, {100, 100});
    down(1, centreOf(other.object()));
    frame();
    ui().applicationFocusLost();
    EXPECT_EQ(probe->calls, (Strings{"Pause"}));
    up(1, centreOf(other.object()));  // the press in progress went with the focus
    frame();
    EXPECT_EQ(probe->calls, (Strings{"Pause"}));
}

// Every finger is its own press: a flood of them on one frame clicks once per finger, and the
// bookkeeping stays a constant per event (kept in a list of all the others, 400,000 fingers down
// at once took minutes; here they take well under a second).
TEST_F(Clicks, AFloodOfFingersOnOneFrameClicksOncePerFinger) {
    Button& b = button("Flood", {0, 0}, {200, 100});
    b.onClick.clear();
    int clicks = 0;
    b.addListener([&] { ++clicks; });
    const Vec2 at = centreOf(b.object());
    constexpr int kFingers = 400000;
    for (int id = 1; id <= kFingers; ++id) down(id, at);
    frame();
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(clicks, 0);
    for (int id = kFingers; id >= 1; --id) up(id, at);
    // A finger that went down twice without a release (a lost up) counts once.
    down(7, at);
    down(7, at);
    up(7, at);
    frame();
    EXPECT_EQ(clicks, kFingers + 1);
    frame();
    EXPECT_FALSE(b.isPressed());
}

}  // namespace
