// Settings as a player sets them: through the panel's controls, kept in the profile across a
// restart, acting on the audio buses and the level's controls; the profile reset asks first.
#include "ShippedSceneFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "feel/Settings.h"
#include "feel/SettingsMenu.h"
#include "profile/GameManager.h"

using namespace eng;
using namespace feeltest;

namespace {

using SettingsFlow = ShippedScene;

// The result of the search is dereferenced unchecked, so the named object must be present when
// this is called.
PixelRect rectOf(const std::string& name) { return screenRectOf(*findObject(name)); }

// Changes the settings through the panel, then starts again on the same profile file, so the
// values read after the second start must have been stored by the first.
TEST_F(SettingsFlow, SettingsMadeInTheMenuSurviveARestartAndShapeTheLevel) {
    start("MainMenu");
    frames(5);
    tap(centreOf("Settings Button"));
    ASSERT_TRUE(findObject("Settings Panel"));
    tap(centreOf("Left Handed"));
    tap(centreOf("Bigger"));
    tap(centreOf("Bigger"));
    tap(centreOf("Bigger"));
    tap(centreOf("Bigger"));  // capped at the largest size
    PixelRect music = rectOf("Music Slider");
    // A tap on the slider sets it to the tapped share of its width: a quarter of the way along is
    // stored as 25 and gives a bus volume of 0.25.
    Vec2 quarter(music.x + music.w * 0.25f, music.y + music.h * 0.5f);
    tap(quarter);
    tap(centreOf("Done"));
    EXPECT_FALSE(findObject("Settings Panel"));
    // Checked before the restart, so the slider has to act on the bus at once and not only when
    // the profile is next loaded.
    EXPECT_FLOAT_EQ(engine().getOrAddSystem<AudioSystem>().busVolume(AudioBus::Music), 0.25f);

    start("Level1", /*keepProfile=*/true);
    game::Settings s = game::Settings::load();
    EXPECT_EQ(s.musicVolume, 25);
    // This slider was not touched and keeps its full value.
    EXPECT_EQ(s.soundVolume, 100);
    EXPECT_TRUE(s.leftHanded);
    EXPECT_EQ(s.controlSize, game::Settings::kMaxControlSize);
    frames(2);
    EXPECT_FLOAT_EQ(engine().getOrAddSystem<AudioSystem>().busVolume(AudioBus::Music), 0.25f);
    // Mirrored: Jump on the left, the jetpack on the right, each 1.3 times its size.
    PixelRect jump = rectOf("Jump Button"), jetpack = rectOf("Jetpack Button");
    Vec2 screen = screenSize();
    EXPECT_LT(jump.x + jump.w, screen.x * 0.5f);
    EXPECT_GT(jetpack.x, screen.x * 0.5f);
    float scale = findObject("Canvas")->getComponent<Canvas>()->scaleFactor();
    // The width is in canvas units and scaleFactor turns it into pixels: 190 × 1.3 = 247 units,
    // times the scale, to within one pixel.
    EXPECT_NEAR(jump.w, 190.f * 1.3f * scale, 1.f);
    EXPECT_GE(jump.x, 0.f);
    EXPECT_LE(jetpack.x + jetpack.w, screen.x);
}

TEST_F(SettingsFlow, ResetProfileAsksFirstAndThenBringsTheDefaultsBack) {
    start("MainMenu");
    frames(5);
    game::Settings custom;
    custom.soundVolume = 10;
    custom.leftHanded = true;
    // Both values differ from the defaults before the reset, so the comparison with a default
    // Settings at the end means something.
    custom.save();
    tap(centreOf("Coin Button"));
    EXPECT_EQ(game::GameManager::CoinCount(), 1);

    tap(centreOf("Reset Button"));
    ASSERT_TRUE(findObject("Reset Confirm"));
    // Cancelling comes first, with the single coin as the witness that nothing was cleared.
    tap(centreOf("Cancel Reset"));
    EXPECT_FALSE(findObject("Reset Confirm"));
    EXPECT_EQ(game::GameManager::CoinCount(), 1);

    tap(centreOf("Reset Button"));
    tap(centreOf("Confirm Reset"));
    EXPECT_FALSE(findObject("Reset Confirm"));
    EXPECT_EQ(game::GameManager::CoinCount(), 0);
    EXPECT_EQ(game::Settings::load(), game::Settings{});
    // The running audio has to follow the reset as well, not just the stored settings.
    EXPECT_FLOAT_EQ(engine().getOrAddSystem<AudioSystem>().busVolume(AudioBus::Effects), 1.f);
}

// Time must stay stopped both while the panel is open and after Done, which leads back to the
// pause menu with its Resume button.
TEST_F(SettingsFlow, ThePauseMenuOpensTheSettingsAndPlayStaysPaused) {
    start("Level1");
    frames(30);
    tap(centreOf("Pause Button"));
    tap(centreOf("Settings Button"));
    ASSERT_TRUE(findObject("Settings Panel"));
    EXPECT_EQ(timeScale(), 0.f);
    tap(centreOf("Left Handed"));
    // Frames still run at time scale 0; only game time stands still.
    frames(1);
    EXPECT_LT(rectOf("Jump Button").x, screenSize().x * 0.5f);  // the level's controls moved at once
    tap(centreOf("Done"));
    EXPECT_EQ(timeScale(), 0.f);
    EXPECT_TRUE(findObject("Resume"));
}

}  // namespace
