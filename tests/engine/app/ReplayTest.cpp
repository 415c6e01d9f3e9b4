// Every shipped replay plays headless through the real start-up and reaches what it expects.
// A replay drives the game only by pointer and key events on the on-screen controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/app/Replay.h"
#include "engine/app/Runner.h"
#include "engine/app/StateDump.h"
#include "engine/core/Engine.h"

using namespace eng;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// tests/replays, or the folder GAME_REPLAY_DIR names (tests/replays/portable: the runs that differ on
// the portable navigation backend).
fs::path replayFolder() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("GAME_REPLAY_DIR"); dir && *dir) return dir;
    // The replays lie beside the assets folder: /game/assets gives /game/tests/replays.
    // GAME_ASSETS_DIR must not end in a slash, or parent_path() would strip only that slash.
    return fs::path(GAME_ASSETS_DIR).parent_path() / "tests" / "replays";
}
// Read once while the program's globals are set up, so GAME_REPLAY_DIR has to be set before the
// test program starts.
const fs::path kReplays = replayFolder();

std::vector<std::string> replayFiles() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(kReplays))
        if (e.path().extension() == ".json") out.push_back(e.path().filename().string());
    // A directory is listed in no particular order; sorting keeps the order of the tests the same
    // on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Returns a null value when no label has this path; callers check for it before they read a field.
json labelText(const json& dump, const std::string& path) {
    for (auto& l : dump["labels"])
        if (l["path"] == path) return l;
    return json();
}

// Plays a replay in-process; `prefs` is the profile file (kept between runs when a test wants it).
json play(const fs::path& file, const std::string& prefs) {
    Replay replay;
    replay.locateControl = locateControl;
    std::string error;
    EXPECT_TRUE(replay.load(file.string(), error)) << error;
    Options o;
    o.headless = true;
    o.scene = replay.scene();
    o.prefs = prefs;
    // The last two arguments keep parse errors as exceptions and allow comments in the replay
    // file. It is read a second time here for "ads", which goes into the options before the start.
    json replayFile = json::parse(std::ifstream(file), nullptr, true, true);
    o.ads = replayFile.value("ads", "");
    EXPECT_TRUE(startGame(o, error)) << error;
    // Without a positive length of its own, a replay runs one frame more than its last event's
    // number: a last event on frame 120 gives 121 frames.
    int frames = replay.frames() > 0 ? replay.frames() : static_cast<int>(replay.lastFrame()) + 1;
    for (int i = 0; i < frames; ++i) headlessFrame(o, &replay);
    json dump = dumpState(activeScene());
    // Matches only at the start of a line, so "error:" further on in a message does not fail the
    // replay.
    for (auto& line : engine().log().lines()) EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
    return dump;
}

class ShippedReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedReplay, ReachesWhatItExpects) {
    fs::path file = kReplays / GetParam();
    // The process id keeps two test runs at once on one machine (two checkouts) off each other's profiles.
    std::string prefs =
        (fs::temp_directory_path() / ("replay-" + std::to_string(getpid()) + "-" + GetParam() + ".sqlite")).string();
    fs::remove(prefs);
    json dump = play(file, prefs);
    json expect = json::parse(std::ifstream(file), nullptr, true, true)["expect"];
    ASSERT_TRUE(expect.is_object()) << "a shipped replay says what it expects";
    if (expect.contains("scene")) {
        EXPECT_EQ(dump["scene"], expect["scene"]);
    }
    if (expect.contains("timeScale")) {
        EXPECT_EQ(dump["timeScale"], expect["timeScale"]);
    }
    const json labels = expect.value("labels", json::object());
    const json prefixes = expect.value("labelsStartWith", json::object());
    const json wantedPrefs = expect.value("preferences", json::object());
    const json lines = expect.value("logContains", json::array());
    for (auto& [path, text] : labels.items()) {
        json l = labelText(dump, path);
        ASSERT_FALSE(l.is_null()) << path;
        EXPECT_TRUE(l["visible"].get<bool>()) << path;
        EXPECT_EQ(l["text"], text) << path;
    }
    for (auto& [path, prefix] : prefixes.items()) {
        json l = labelText(dump, path);
        ASSERT_FALSE(l.is_null()) << path;
        EXPECT_TRUE(l["visible"].get<bool>()) << path;
        EXPECT_EQ(l["text"].get<std::string>().rfind(prefix.get<std::string>(), 0), 0u) << l["text"];
    }
    for (auto& [key, value] : wantedPrefs.items()) EXPECT_EQ(dump["preferences"][key], value) << key;
    for (auto& line : lines) {
        auto& log = dump["log"];
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    }
    if (expect.contains("adsShown")) {
        int shown = 0;
        for (auto& r : dump["adRequests"]) shown += r["shown"].get<bool>() ? 1 : 0;
        EXPECT_EQ(shown, expect["adsShown"].get<int>());
    }
    // The profile's journal files go too (the store may still be open when the test ends).
    for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(prefs + suffix);
}

INSTANTIATE_TEST_SUITE_P(Replays, ShippedReplay, ::testing::ValuesIn(replayFiles()), [](const auto& info) {
    // Drops ".json" and turns what is not a letter or digit into an underscore, as GoogleTest
    // accepts no other characters: "buy-coin.json" becomes "buy_coin". Names must also be unique,
    // so "a-b.json" and "a_b.json" cannot both exist.
    std::string n = info.param.substr(0, info.param.size() - 5);
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
