// Two game processes started together on one profile: the one that opens it first saves every coin
// it was given; the other plays on a copy in memory of the profile as it found it, says so on screen
// (the notice in its dump) and writes nothing, so it never overwrites the first game's progress with
// its stale copy.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/TempFolder.h"

using namespace eng;

namespace {

constexpr int kClicks = 40;

pid_t startGame(const std::string& prefs, const std::string& replay, const std::string& dump, const std::string& err) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(err.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(120);
        execl(GAME_BINARY, GAME_BINARY, "--headless", "--frames", "1200", "--prefs", prefs.c_str(), "--replay",
              replay.c_str(), "--dump", dump.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    return pid;
}

TEST(ConcurrentGames, TheSecondGameOnAProfileSavesNothingAndSaysSo) {
    test::TempFolder folder;
    const std::string prefs = folder.file("prefs.sqlite");
    std::string events;
    for (int i = 0; i < kClicks; ++i) events += (i ? "," : "") + std::string(R"({"frame": )") + std::to_string(5 + 8 * i) + R"(, "click": "Coin Button"})";
    std::ofstream(folder.file("coins.json")) << R"({"events": [)" << events << "]}";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::remove(prefs.c_str());
        pid_t pids[2];
        for (int g = 0; g < 2; ++g)
            pids[g] = startGame(prefs, folder.file("coins.json"), folder.file("dump" + std::to_string(g)),
                                folder.file("err" + std::to_string(g)));
        int inUse = 0, saved = 0;
        for (int g = 0; g < 2; ++g) {
            int status = 0;
            ASSERT_EQ(waitpid(pids[g], &status, 0), pids[g]);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::readBytes(folder.file("err" + std::to_string(g)));
            std::ifstream in(folder.file("dump" + std::to_string(g)));
            const nlohmann::json dump = nlohmann::json::parse(in);
            const bool copy = test::readBytes(folder.file("err" + std::to_string(g))).find("in use by another game process") !=
                              std::string::npos;
            const int coins = dump["preferences"]["CoinCount"].get<int>();
            if (copy) {
                ++inUse;
                EXPECT_EQ(dump["notice"], "Progress cannot be saved: another game has this profile open");
                // Its copy holds what the first game had saved when it opened the profile (on a slow
                // machine the first may have been clicking for a while), then every coin it was given.
                EXPECT_GE(coins, kClicks);
                EXPECT_LE(coins, 2 * kClicks);
            } else {
                ++saved;
                EXPECT_EQ(dump["notice"], "");
                EXPECT_EQ(coins, kClicks) << "the game that holds the profile plays with every coin it was given";
            }
        }
        // Started together, each runs for seconds: the second always opens the profile while the first holds it.
        EXPECT_EQ(inUse, 1);
        EXPECT_EQ(saved, 1);
        PreferenceStore store;
        ASSERT_TRUE(store.open(prefs, nullptr));
        EXPECT_EQ(store.getInt("CoinCount"), kClicks) << "the copy never overwrote the saved game";
        store.close();
    }
}

}  // namespace
