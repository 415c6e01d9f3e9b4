// The game as a user gets it: `cmake --install` into a prefix that is then moved, --version, the
// profile that tool runs leave alone, and a run whose assets lack the fonts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out;  // standard output and error together
};

Outcome run(const std::string& command, const fs::path& capture) {
    int status = std::system((command + " >" + capture.string() + " 2>&1").c_str());
    std::ifstream in(capture);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(capture);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("install-test-"s + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    Outcome runHere(const std::string& command) { return run(command, m_dir / "output.txt"); }

    fs::path m_dir;
};

TEST_F(Install, AMovedPrefixRunsWithItsOwnAssets) {
    const fs::path first = m_dir / "first", moved = m_dir / "elsewhere" / "orbrunner";
    Outcome install = runHere(GAME_CMAKE " --install " GAME_BUILD_DIR " --prefix " + first.string());
    ASSERT_EQ(install.status, 0) << install.out;
    fs::create_directories(moved.parent_path());
    fs::rename(first, moved);

    for (const char* file : {"bin/orbrunner", "share/orbrunner/assets/build.json", "share/orbrunner/assets/fonts/DejaVuSans.ttf",
                             "share/orbrunner/assets/fonts/DejaVuSans-Bold.ttf", "share/orbrunner/assets/fonts/LICENSE-DejaVu.txt",
                             "share/applications/orbrunner.desktop", "share/icons/hicolor/256x256/apps/orbrunner.png",
                             "share/metainfo/orbrunner.metainfo.xml", "share/doc/orbrunner/LICENSE"})
        EXPECT_TRUE(fs::is_regular_file(moved / file)) << file;
#if defined(GAME_SHARED_MATH)
    // musl's math functions are linked in: their notices go with the game.
    EXPECT_TRUE(fs::is_regular_file(moved / "share/doc/orbrunner/musl-copyright"));
#endif

    // The log names the assets folder the binary chose: the moved copy's, not the source tree's.
    Outcome game = runHere((moved / "bin" / "orbrunner").string() + " --headless --frames 30 --verbose");
    EXPECT_EQ(game.status, 0) << game.out;
    EXPECT_NE(game.out.find("assets: " + (moved / "share" / "orbrunner" / "assets").string() + "\n"), std::string::npos)
        << game.out;
}

TEST_F(Install, VersionIsPrintedAndTheRunEnds) {
    Outcome version = runHere(GAME_BINARY " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "orbrunner "s + GAME_VERSION + "\n");
}

// A headless run that changes the profile (one coin bought) writes the file it is given, and without
// --prefs writes nothing at all below the player's home.
TEST_F(Install, HeadlessRunsWriteNoProfileUnlessGivenOne) {
    const fs::path home = m_dir / "home", replay = m_dir / "coin.json", prefs = m_dir / "given.sqlite";
    fs::create_directories(home);
    std::ofstream(replay) << R"({"events": [{"frame": 5, "click": "Coin Button"}]})";
    const std::string env = "HOME=" + home.string() + " XDG_DATA_HOME=" + (home / ".local" / "share").string() + " ";
    const std::string game = env + GAME_BINARY " --headless --frames 20 --replay " + replay.string();

    EXPECT_EQ(runHere(game).status, 0);
    EXPECT_TRUE(fs::is_empty(home)) << "a headless run without --prefs wrote below " << home;
    EXPECT_EQ(runHere(game + " --prefs " + prefs.string()).status, 0);
    EXPECT_TRUE(fs::is_regular_file(prefs));
}

// Assets without their fonts: the window game still runs, says so once, and draws no text.
class WindowFonts : public Install {};

TEST_F(WindowFonts, MissingFontsAreReportedOnceAndTheGameRuns) {
    const fs::path assets = m_dir / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(fs::path(GAME_ASSETS_DIR)))
        if (entry.path().filename() != "fonts") fs::copy(entry.path(), assets / entry.path().filename(), fs::copy_options::recursive);
    Outcome game = runHere(GAME_BINARY " --assets " + assets.string() + " --frames 5 --screenshot " + (m_dir / "shot.png").string());
    EXPECT_EQ(game.status, 0) << game.out;
    size_t first = game.out.find("cannot open font");
    ASSERT_NE(first, std::string::npos) << game.out;
    EXPECT_EQ(game.out.find("cannot open font", first + 1), std::string::npos) << game.out;
}

}  // namespace
