// Start-up with pieces missing: the game starts where it can and says what is wrong in one line
// (no sound device: it plays silently; no fonts: text does not draw), and where it cannot (no
// assets, no display or GL context) it exits with status 2 and one line, never a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;  // -1: ended by a signal
    std::string out;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

class WindowStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("startup-test-"s + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                                             std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "nofonts");
        // The shipped assets but their fonts (a copy: links that lead out of the folder are refused).
        for (const auto& entry : fs::directory_iterator(fs::path(GAME_ASSETS_DIR)))
            if (entry.path().filename() != "fonts")
                fs::copy(entry.path(), m_dir / "nofonts" / entry.path().filename(), fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Standard output and error together, the game's own messages only (stdout's "Running headless" too).
    Outcome run(const std::string& env, const std::string& args) {
        const fs::path capture = m_dir / "output.txt";
        // A desktop session always has a runtime folder; without one the display libraries print a
        // line of their own on start-up, which is not the game's to count.
        const fs::path runtime = m_dir / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        const int status = std::system(("XDG_RUNTIME_DIR=" + runtime.string() + " " + env + " " GAME_BINARY " " + args + " >" +
                                        capture.string() + " 2>&1")
                                           .c_str());
        std::ifstream in(capture);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
    }
    fs::path m_dir;
};

TEST_F(WindowStartUp, MissingPiecesAreSaidInOneLine) {
    const std::string shot = " --frames 3 --screenshot " + (m_dir / "shot.png").string();
    struct Case {
        const char* what;
        std::string env, args;
        int status;
        std::string said;  // the one line starts with this
    } cases[] = {
        {"no assets folder", "", "--headless --frames 3 --assets " + (m_dir / "none").string(), 2, "--assets "},
        {"no fonts, headless", "", "--headless --frames 30 --assets " + (m_dir / "nofonts").string(), 0, "error: text: cannot open font"},
        {"no sound device", "SDL_AUDIODRIVER=no-such-driver", shot, 0, "error: audio: "},
        {"no GL context", "SDL_VIDEODRIVER=dummy", shot, 2, "cannot open the window: "},
        {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", shot, 2, "cannot open the window: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outcome o = run("SDL_AUDIODRIVER=dummy " + c.env, c.args);
        std::vector<std::string> said = lines(o.out);
        std::erase_if(said, [](const std::string& l) { return l.rfind("Running headless", 0) == 0; });
        EXPECT_EQ(o.status, c.status) << o.out;
        ASSERT_EQ(said.size(), 1u) << o.out;
        EXPECT_EQ(said[0].rfind(c.said, 0), 0u) << said[0];
    }
}

}  // namespace
