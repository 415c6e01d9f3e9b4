// Start-up, shipped data, the profile across runs and the command line's exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/app/Replay.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"
#include "engine/prefs/Preferences.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Checks the game from the outside in: the shipped scenes and templates load, a profile carries
// coins from one run to the next, and the built program's exit status tells a clean run from bad
// input. The profile test starts the game inside this process and steps it frame by frame, while
// the command-line test launches the real binary through the shell. Both keep their profiles in
// the temporary folder and delete them.
TEST(ShippedData, EverySceneAndTemplateLoads) {
    resetAll();
    SceneLibrary library;
    ASSERT_TRUE(library.ok()) << library.error();
    EXPECT_EQ(library.validateAll(), std::vector<std::string>{});
    EXPECT_EQ(library.nameAt(0), "MainMenu");
    EXPECT_EQ(library.nameAt(1), "LevelSelect");
}

// Presses the one-coin button in one run; the next run with the same profile file sees the balance.
TEST(Profile, CoinBalanceSurvivesTheNextRun) {
    fs::path prefs = fs::temp_directory_path() / "app-profile-test.sqlite";
    // A file left by an earlier run would add its coins to the count.
    fs::remove(prefs);
    // One whole run on the same profile file: start, 20 frames, read the balance, close. The last
    // click is on frame 9, so 20 frames leave room for both.
    auto run = [&](bool press) {
        Options o;
        o.headless = true;
        o.prefs = prefs.string();
        std::string error;
        EXPECT_TRUE(startGame(o, error)) << error;
        Replay replay;
        replay.locateControl = locateControl;
        if (press) {
            EXPECT_TRUE(replay.parse(nlohmann::json::parse(R"({"events": [{"frame": 5, "click": "Coin Button"},
                                                                           {"frame": 9, "click": "Coin Button"}]})"),
                                     "test", error));
        }
        for (int i = 0; i < 20; ++i) headlessFrame(o, &replay);
        int coins = preferences().getInt("CoinCount");
        // Closed so that the next run has to read the balance from the file, not from a store
        // still open.
        preferences().close();
        return coins;
    };
    EXPECT_EQ(run(true), 2);
    // Nothing is pressed this time, so the 2 can only come from the saved file.
    EXPECT_EQ(run(false), 2);
    fs::remove(prefs);
}

int runBinary(const std::string& args) {
    std::string bin = GAME_BINARY;
    // The arguments go through a shell, so spaces split them. The result is a wait status and has
    // to be unpacked; an abnormal end gives -1, which no row expects.
    int status = std::system((bin + " " + args + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, ExitStatusTellsCleanRunsFromBadInput) {
    fs::path prefs = fs::temp_directory_path() / "app-cli-test.sqlite";
    fs::path bad = fs::temp_directory_path() / "app-cli-bad-replay.json";
    // Well-formed JSON, so what gets refused is the key name and not the syntax.
    std::ofstream(bad) << R"({"events": [{"frame": 1, "key": "no-such-key"}]})";
    std::string p = " --prefs " + prefs.string();
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"--headless --frames 10" + p, 0},
        {"--headless --scene Level1 --frames 10" + p, 0},
        {"--headless --scene NoSuchLevel --frames 10" + p, 2},
        {"--headless --frames -3" + p, 2},
        {"--headless --dt nan" + p, 2},
        {"--headless --seed -3" + p, 2},
        {"--headless --ads sometimes" + p, 2},
        {"--headless --replay " + bad.string() + p, 2},
        {"--no-such-option", 2},
        {"--help", 0},
    };
    // 0 is a clean run and 2 is refused input; the help text counts as clean.
    for (auto& c : cases) EXPECT_EQ(runBinary(c.args), c.status) << c.args;
    fs::remove(prefs);
    fs::remove(bad);
}

}  // namespace
