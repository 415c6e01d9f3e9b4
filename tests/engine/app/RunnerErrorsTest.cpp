// The game binary: where it finds its assets, and what an error thrown by game code does to a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The exit code, or -1 when the command did not exit normally, and standard error alone: standard
// output is thrown away.
struct Outcome {
    int status;
    std::string errors;
};

// Runs the binary through the shell and waits for it, so the capture file is complete when it is
// read. Paths and arguments are not quoted and must hold no spaces or shell characters. The file
// is named by process only, which is enough because the tests of one process run one after
// another.
Outcome runGame(const std::string& binary, const std::string& args) {
    fs::path err = fs::temp_directory_path() / ("runner-test-"s + std::to_string(::getpid()) + ".err");
    int status = std::system((binary + " " + args + " >/dev/null 2>" + err.string()).c_str());
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(err);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search goes on one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// An assets folder of one scene whose avatar has no body: its jetpack throws at every press.
class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test and process: CTest runs them side by side.
        m_dir = fs::temp_directory_path() / ("runner-test-"s + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                             "-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        // Creates the assets folder along with scenes; an ofstream creates no folders, so this
        // comes before the files below.
        fs::create_directories(assets() / "scenes");
        std::ofstream(assets() / "build.json") << R"({"scenes": ["Broken"]})";
        std::ofstream(assets() / "scenes" / "Broken.json")
            << R"({"objects": [{"name": "Player", "tag": "Player", "components": [{"type": "PlayerController"}]}]})";
        // The same operation throws on two frames, so that a single log line proves that repeats
        // are held back.
        std::ofstream(replay()) << R"({"events": [
            {"frame": 2, "op": {"ref": "Player", "op": "ProcessInputJetPack"}},
            {"frame": 3, "op": {"ref": "Player", "op": "ProcessInputJetPack"}}]})";
        // Names no assets folder, so each test chooses between this fixture's folder and the one
        // the binary finds by itself.
        m_common = " --headless --frames 10 --prefs " + (m_dir / "prefs.sqlite").string();
    }
    void TearDown() override {
        // With an error code these calls report failure without throwing, so a failed cleanup does
        // not hide the test's own result.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        fs::remove(fs::temp_directory_path() / ("runner-test-"s + std::to_string(::getpid()) + ".err"), ec);
    }
    fs::path assets() const { return m_dir / "assets"; }
    fs::path replay() const { return m_dir / "jetpack.json"; }

    fs::path m_dir;
    std::string m_common;
};

TEST_F(Runner, AThrowingOperationIsLoggedOnceAndTheRunGoesOnUnlessStrict) {
    std::string args = m_common + " --assets " + assets().string() + " --replay " + replay().string();
    Outcome lenient = runGame(GAME_BINARY, args);
    EXPECT_EQ(lenient.status, 0) << lenient.errors;
    EXPECT_EQ(countOf(lenient.errors, "Player: PlayerController ProcessInputJetPack threw: empty handle"), 1u)
        << lenient.errors;

    Outcome strict = runGame(GAME_BINARY, args + " --strict");
    // Status 3 sets a run stopped by a thrown error apart from status 2, which a refused assets
    // folder gives below.
    EXPECT_EQ(strict.status, 3) << strict.errors;
    EXPECT_NE(strict.errors.find("Player: PlayerController ProcessInputJetPack threw"), std::string::npos);
}

TEST_F(Runner, JumpOnTheFirstFrameOfALevelIsNoError) {
    // Replaces the replay SetUp wrote, as opening the stream empties the file. Key and button both
    // ask for a jump on frame 1, and the key does again on frame 2; under --strict an error thrown
    // by any of them would change the exit status.
    std::ofstream(replay()) << R"({"scene": "Level1", "events": [{"frame": 1, "key": "space"},
                                   {"frame": 1, "click": "Jump Button"}, {"frame": 2, "key": "space"}]})";
    Outcome run = runGame(GAME_BINARY, m_common + " --strict --replay " + replay().string());
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST_F(Runner, AssetsComeFromTheCommandLineOrNextToTheExecutable) {
    // --assets: this folder only, and a folder without build.json is refused by name.
    EXPECT_EQ(runGame(GAME_BINARY, m_common + " --assets " + assets().string() + " --scene Broken").status, 0);
    // The folder was never created, and its path has to appear in the message.
    Outcome missing = runGame(GAME_BINARY, m_common + " --assets " + (m_dir / "nowhere").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.errors.find((m_dir / "nowhere").string()), std::string::npos) << missing.errors;

    // An installed layout: bin/game with share/orbrunner/assets beside it wins over the source tree.
    fs::create_directories(m_dir / "bin");
    fs::create_directories(m_dir / "share" / "orbrunner");
    // A real copy and not a link, so that the executable's own path lies in the new layout.
    fs::copy_file(GAME_BINARY, m_dir / "bin" / "game");
    fs::create_directory_symlink(assets(), m_dir / "share" / "orbrunner" / "assets");
    std::string moved = (m_dir / "bin" / "game").string();
    // The two runs prove it together: "Broken" exists only in the fixture's folder, so finding it
    // shows that the folder beside the binary is used, and refusing Level1 shows that the source
    // tree is not consulted as well.
    EXPECT_EQ(runGame(moved, m_common + " --scene Broken").status, 0);
    EXPECT_EQ(runGame(moved, m_common + " --scene Level1").status, 2);  // not the source tree's
}

}  // namespace
