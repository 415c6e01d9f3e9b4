// Progress that cannot be saved: the game goes on, keeps what the player did in memory, says so once
// on screen (the notice over every scene, in the state dump) and takes the notice away once a save
// reaches the file. Another connection holding the profile's write lock makes every commit fail, as
// a full or read-only disk does, and letting go of it is the disk coming back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/app/Runner.h"
#include "engine/app/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceDatabase.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/TempFolder.h"
#include "engine/ui/Notice.h"

using namespace eng;

namespace {

constexpr const char* kNotice = "Progress cannot be saved: another program holds the profile";

size_t linesWith(const std::string& part) {
    size_t n = 0;
    for (auto& line : engine().log().lines()) n += line.find(part) != std::string::npos;
    return n;
}

TEST(SaveNotice, ShownOnceWhileSavingFailsAndGoneWithTheNextSave) {
    test::TempFolder folder;
    Options o;
    o.headless = true;
    o.prefs = folder.file("prefs.sqlite");
    std::string error;
    ASSERT_TRUE(startGame(o, error)) << error;
    for (int i = 0; i < 3; ++i) headlessFrame(o, nullptr);
    EXPECT_EQ(currentNotice(), "");

    auto blocker = std::make_unique<PreferenceDatabase>();
    ASSERT_EQ(blocker->open(o.prefs), PreferenceDatabase::Status::Ok);
    ASSERT_TRUE(blocker->begin() && blocker->put("Other", 1)) << blocker->error();
    for (int coins = 1; coins <= 5; ++coins) {
        preferences().setInt("CoinCount", coins);
        headlessFrame(o, nullptr);
        EXPECT_EQ(currentNotice(), kNotice);
        EXPECT_EQ(preferences().getInt("CoinCount"), coins) << "the game keeps what it could not save";
    }
    EXPECT_EQ(dumpState(activeScene())["notice"], kNotice);
    EXPECT_EQ(linesWith("cannot save progress"), 1u) << "said once, not once a frame";

    blocker->abandon();  // the disk is back: the next frame's commit reaches the file
    blocker.reset();
    headlessFrame(o, nullptr);
    EXPECT_EQ(currentNotice(), "");
    EXPECT_EQ(dumpState(activeScene())["notice"], "");
    EXPECT_FALSE(preferences().hasPendingChanges());
    preferences().close();
    PreferenceStore reread;
    ASSERT_TRUE(reread.open(o.prefs, nullptr));
    EXPECT_EQ(reread.getInt("CoinCount"), 5);
    reread.close();
    setPreferences(nullptr);
}

// The game binary on a profile it cannot write: it runs to the end, its dump carries the notice and
// the coins clicked, and the unsaved close is said on standard error.
TEST(SaveNotice, TheHeadlessGameSaysItInItsDump) {
    test::TempFolder folder;
    const std::string prefs = folder.file("prefs.sqlite");
    const std::string dump = folder.file("dump.json");
    const std::string replay = folder.file("coins.json");
    const std::string err = folder.file("stderr.txt");
    std::ofstream(replay) << R"({"events": [{"frame": 3, "click": "Coin Button"}, {"frame": 6, "click": "Coin Button"}]})";
    {
        PreferenceStore first;
        ASSERT_TRUE(first.open(prefs, nullptr));
        first.setInt("HasPlayedBefore", 0);  // not a first run: the menu keeps the balance
        first.setInt("CoinCount", 10);
    }
    PreferenceDatabase blocker;
    ASSERT_EQ(blocker.open(prefs), PreferenceDatabase::Status::Ok);
    ASSERT_TRUE(blocker.begin() && blocker.put("Other", 1)) << blocker.error();
    const std::string command = std::string(GAME_BINARY) + " --headless --frames 8 --prefs " + prefs + " --replay " +
                                replay + " --dump " + dump + " >/dev/null 2>" + err;
    const int status = std::system(command.c_str());
    blocker.abandon();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game went on";

    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["notice"], kNotice);
    EXPECT_EQ(j["preferences"]["CoinCount"], 12);
    size_t said = 0;
    for (auto& line : j["log"]) said += line.get<std::string>().find("cannot save progress") != std::string::npos;
    EXPECT_EQ(said, 1u);
    EXPECT_NE(test::readBytes(err).find("closed with these changes unsaved"), std::string::npos) << test::readBytes(err);
}

}  // namespace
