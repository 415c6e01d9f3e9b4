// The rewarded-video service: its modes, the show cycle on real time, the overlay and headless runs.
#include <gtest/gtest.h>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/RewardedVideo.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

// Drives the one shared rewarded-video service by hand: update() passes the seconds, so loading,
// the countdown and reloading are tested without waiting. A test picks window or headless running
// and a mode, calls show(), then checks readiness, the overlay and the recorded requests. In a
// window a video stays up until its close control is pressed after five seconds; headless it ends
// inside show().
const std::string kPlacement = "rewardedVideo";

// The service outlives a test, so everything is reset on both sides of each one.
class Ads : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    RewardedVideo& ads() { return rewardedVideo(); }
    // A window runner's service with the given mode.
    RewardedVideo& window(AdsMode mode, float seconds = 0.f) {
        // Leaving headless running can change the default mode, so the wanted mode is set after
        // it.
        ads().setHeadless(false);
        ads().setMode(mode, seconds);
        return ads();
    }
    static Vec2 centre(PixelRect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
};

TEST_F(Ads, ParsesTheCommandLineMode) {
    struct Case {
        const char* text;
        bool ok;
        AdsMode mode;
        float seconds;
    };
    // Refused text must leave both outputs as they were, hence Never and 9 in those rows. "ready"
    // and "never" carry no time, so they leave the seconds at 9 too.
    const Case cases[] = {
        {"ready", true, AdsMode::Ready, 9.f}, {"never", true, AdsMode::Never, 9.f},
        {"2.5", true, AdsMode::Delay, 2.5f},  {"0", true, AdsMode::Delay, 0.f},
        {"", false, AdsMode::Never, 9.f},     {"-1", false, AdsMode::Never, 9.f},
        {"3s", false, AdsMode::Never, 9.f},   {"READY", false, AdsMode::Never, 9.f},
        {"nan", false, AdsMode::Never, 9.f},  {"inf", false, AdsMode::Never, 9.f},
        {" 3", false, AdsMode::Never, 9.f},
    };
    for (const Case& c : cases) {
        AdsMode mode = AdsMode::Never;
        float seconds = 9.f;
        EXPECT_EQ(parseAdsMode(c.text, mode, seconds), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(mode, c.mode) << c.text;
        EXPECT_FLOAT_EQ(seconds, c.seconds) << c.text;
    }
}

TEST_F(Ads, DefaultsAreReadyHeadlessAndAThreeSecondLoadInAWindow) {
    EXPECT_TRUE(ads().headless());
    EXPECT_TRUE(ads().isReady(kPlacement));
    ads().setHeadless(false);
    EXPECT_EQ(ads().mode(), AdsMode::Delay);
    EXPECT_FALSE(ads().isReady(kPlacement));
    // Exactly three seconds is enough: the load ends on reaching its time, not after passing it.
    ads().update(3.f);
    EXPECT_TRUE(ads().isReady(kPlacement));

    resetAll();  // a chosen mode outlives the switch to a window
    ads().setMode(AdsMode::Never);
    ads().setHeadless(false);
    EXPECT_EQ(ads().mode(), AdsMode::Never);
}

TEST_F(Ads, EachModeDecidesWhenAVideoIsReady) {
    struct Case {
        AdsMode mode;
        float seconds;
        bool readyAtStart, readyAfter2s, readyAfter100s, shows;
    };
    const Case cases[] = {
        {AdsMode::Ready, 0.f, true, true, true, true},
        {AdsMode::Never, 0.f, false, false, false, false},
        {AdsMode::Delay, 2.5f, false, false, true, true},
        {AdsMode::Delay, 0.f, true, true, true, true},
    };
    for (const Case& c : cases) {
        // Tells the rows apart in a failure: the mode counts in hundreds and the seconds in
        // tenths, so 2.5 s adds 25.
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + static_cast<int>(c.seconds * 10));
        // Requests pile up in the service, and each row expects exactly one.
        resetAll();
        window(c.mode, c.seconds);
        EXPECT_EQ(ads().isReady(kPlacement), c.readyAtStart);
        ads().update(2.f);
        EXPECT_EQ(ads().isReady(kPlacement), c.readyAfter2s);
        // 2 + 98 makes the 100 seconds of the next column; the 2.5 s load is still running at 2
        // and long done here.
        ads().update(98.f);
        EXPECT_EQ(ads().isReady(kPlacement), c.readyAfter100s);
        ads().show(kPlacement);
        EXPECT_EQ(ads().isShowing(), c.shows);
        // A show() with no video ready is recorded as well, with shown false.
        ASSERT_EQ(ads().requests().size(), 1u);
        EXPECT_EQ(ads().requests()[0].shown, c.shows);
    }
}

TEST_F(Ads, AShownVideoCountsDownThenClosesThenReloads) {
    window(AdsMode::Delay, 2.f);
    ads().update(2.f);
    ads().show(kPlacement);
    ASSERT_TRUE(ads().isShowing());
    EXPECT_FALSE(ads().isReady(kPlacement));
    // This test never draws the overlay, so the pointer is checked against the 1280 x 720 layout
    // the service starts with.
    const PixelRect closeBox = adCloseButtonRect({1280, 720});

    ads().update(4.9f);  // the countdown is not over: closing does nothing
    EXPECT_FALSE(ads().canClose());
    ads().close();
    EXPECT_FALSE(ads().handlePointer(centre(closeBox)));
    EXPECT_TRUE(ads().isShowing());

    // 4.9 + 0.2 = 5.1 seconds, just past the five-second countdown.
    ads().update(0.2f);
    EXPECT_TRUE(ads().canClose());
    EXPECT_FALSE(ads().handlePointer({640, 360}));  // only the close control closes it
    EXPECT_TRUE(ads().handlePointer(centre(closeBox)));
    EXPECT_FALSE(ads().isShowing());

    EXPECT_FALSE(ads().isReady(kPlacement));  // loading the next one
    // The two-second load counts from the close, not from the show: 5.1 seconds have passed since
    // then, yet at 1.9 after closing nothing is ready. At 2.1 it is.
    ads().update(1.9f);
    EXPECT_FALSE(ads().isReady(kPlacement));
    ads().update(0.2f);
    EXPECT_TRUE(ads().isReady(kPlacement));
}

TEST_F(Ads, TheOverlayCoversTheScreenOnlyWhileShowingAndItsCloseBoxIsTheOneThatWorks) {
    window(AdsMode::Ready);
    DrawList list;
    ads().drawOverlay(list, {800, 600});
    EXPECT_TRUE(list.quads.empty());

    ads().show(kPlacement);
    ads().drawOverlay(list, {800, 600});
    ASSERT_FALSE(list.quads.empty());
    EXPECT_FLOAT_EQ(list.quads[0].rect.w, 800.f);
    EXPECT_FLOAT_EQ(list.quads[0].rect.h, 600.f);
    // The box depends on the screen size, so it is worked out for the size just drawn.
    const PixelRect closeBox = adCloseButtonRect({800, 600});
    bool drawn = false;
    for (const DrawQuad& q : list.quads)
        drawn |= q.rect.x == closeBox.x && q.rect.y == closeBox.y && q.rect.w == closeBox.w;
    EXPECT_TRUE(drawn);

    ads().update(5.f);
    // The service checks the pointer against the size last given to drawOverlay, 800 x 600, so the
    // box of a 1280 x 720 screen misses.
    EXPECT_FALSE(ads().handlePointer(centre(adCloseButtonRect({1280, 720}))));  // the drawn layout counts
    EXPECT_TRUE(ads().handlePointer(centre(closeBox)));
    EXPECT_TRUE(ads().isReady(kPlacement));  // Ready: no load after the video
}

TEST_F(Ads, HeadlessVideosAreRecordedWithTheGameClockAndEndAtOnce) {
    // Ten frames of 0.1 s put the game clock at 1.0, the time the request must carry. The
    // service's own update(1) must not move that clock, or the request would read 2.0. The small
    // tolerance allows for rounding in the sum.
    engine().runFrames(10, 0.1f);
    ads().setMode(AdsMode::Delay, 1.f);
    ads().update(1.f);
    ads().show(kPlacement);
    EXPECT_FALSE(ads().isShowing());
    ASSERT_EQ(ads().requests().size(), 1u);
    EXPECT_EQ(ads().requests()[0].placement, kPlacement);
    EXPECT_NEAR(ads().requests()[0].atClock, 1.0, 1e-6);
    EXPECT_TRUE(ads().requests()[0].shown);
    DrawList list;
    ads().drawOverlay(list, {1280, 720});
    EXPECT_TRUE(list.quads.empty());

    EXPECT_FALSE(ads().isReady(kPlacement));  // the next load runs after the video as in a window
    ads().update(1.f);
    EXPECT_TRUE(ads().isReady(kPlacement));
}

}  // namespace
