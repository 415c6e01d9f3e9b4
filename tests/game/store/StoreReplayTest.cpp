// What the store's replays leave behind beyond their labels and profile keys (those the shipped
// replay test checks): the cannon bought in the store stands in the level, and a not-enough-coins
// panel that was opened and closed is down again.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/app/Replay.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "store/Cannon.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(GAME_ASSETS_DIR).parent_path() / "tests" / "replays";

// Plays a shipped replay headless on a fresh profile, as the shipped replay test does.
void play(const std::string& name) {
    const std::string prefs =
        (fs::temp_directory_path() / ("store-replay-" + std::to_string(getpid()) + "-" + name + ".sqlite")).string();
    fs::remove(prefs);
    Replay replay;
    replay.locateControl = locateControl;
    std::string error;
    ASSERT_TRUE(replay.load((kReplays / (name + ".json")).string(), error)) << error;
    Options o;
    o.headless = true;
    o.scene = replay.scene();
    o.prefs = prefs;
    o.ads = nlohmann::json::parse(std::ifstream(kReplays / (name + ".json")), nullptr, true, true).value("ads", "");
    ASSERT_TRUE(startGame(o, error)) << error;
    for (int i = 0; i < replay.frames(); ++i) headlessFrame(o, &replay);
    preferences().close();
    fs::remove(prefs);
}

TEST(StoreReplays, BoughtCannonStandsInTheNextLevel) {
    play("Store-ToLevel");
    ASSERT_EQ(activeScene().name(), "Level1");
    auto cannons = activeScene().findAll<game::Cannon>();
    ASSERT_EQ(cannons.size(), 1u);
    EXPECT_EQ(cannons[0]->object().name(), "Buyable_3");
}

TEST(StoreReplays, NotEnoughCoinsPanelOpensThenCloses) {
    play("Store-TooDear");
    SceneObject* panel = findObject("Canvas")->findChild("Not Enough Coins Panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->activeSelf());
    play("Store-EquipAndTooDear");
    panel = findObject("Canvas")->findChild("Not Enough Coins Panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
