// Replay files that are damaged, hostile or huge are refused as they are read, with the file, the
// place and the limit named; none of them crashes, hangs or runs without end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/Replay.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Names a path in the temporary folder and removes whatever stands there at the end of the scope.
// The constructor creates nothing: each test writes the file, makes the fifo or lets the game
// create it. A path that was never created is no error, since fs::remove then just returns false.
struct TempFile {
    fs::path path;
    // Tests run in parallel processes: the process id keeps their files apart.
    explicit TempFile(const std::string& name)
        : path(fs::temp_directory_path() / (std::to_string(getpid()) + "-" + name)) {}
    ~TempFile() { fs::remove(path); }
};

// Writes the text to a file, expects the load to refuse it and returns the reason for the caller
// to search. The unnamed stream is destroyed at the end of its statement, so the text is flushed
// and closed before load() opens the file.
std::string loadError(const std::string& text) {
    TempFile file("replay-file-test.json");
    std::ofstream(file.path, std::ios::binary) << text;
    Replay replay;
    std::string error;
    // The failure message is cut to 200 characters because the nesting case alone is over 20000
    // long.
    EXPECT_FALSE(replay.load(file.path.string(), error)) << text.substr(0, 200);
    return error;
}

TEST(ReplayFile, BadValuesAreRefusedWithTheirPlace) {
    // 10000 open brackets against a limit of 16 levels: the reader has to stop early rather than
    // follow the nesting down.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    struct Case {
        const char* name;
        std::string text;
        // A fragment that may stand anywhere in the error, so the wording around it can change
        // freely.
        const char* message;
    } cases[] = {
        {"op ref not text", R"({"events": [{"frame": 1, "op": {"ref": 5, "op": "Pause"}}]})", "/events/0: \"op\" expects"},
        {"op name not text", R"({"events": [{"frame": 1, "op": {"ref": "Menu", "op": []}}]})", "/events/0: \"op\" expects"},
        {"op arg infinite", R"({"events": [{"frame": 1, "op": {"ref": "M", "op": "P", "arg": 1e300}}]})", "\"arg\" expects"},
        {"pointer id text", R"({"events": [{"frame": 1, "pointer": "down", "id": "a", "x": 1, "y": 2}]})", "\"id\" expects"},
        {"pointer id negative", R"({"events": [{"frame": 1, "pointer": "down", "id": -4, "x": 1, "y": 2}]})", "\"id\" expects"},
        {"pointer far away", R"({"events": [{"frame": 1, "pointer": "up", "x": 1e30, "y": 2}]})", "needs numbers"},
        {"number too big", R"({"events": [{"frame": 1e999, "key": "r"}]})", "a number out of range"},
        {"frame near 2^31", R"({"events": [{"frame": 2147483647, "key": "r"}]})", "from 0 to 1000000"},
        {"frame not whole", R"({"events": [{"frame": 2.5, "key": "r"}]})", "/events/0: expected an object"},
        {"frames beyond bound", R"({"frames": 1000000000, "events": []})", "/frames: expected a whole number"},
        {"scene not text", R"({"scene": 3, "events": []})", "/scene: expected a scene name"},
        {"deep nesting", "{\"events\": " + deep + "}", "nested deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        const std::string error = loadError(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("replay-file-test.json"), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFile, ManyEventsOnOneFrameAreRefused) {
    std::string text = R"({"events": [)";
    // The comma goes before every event but the first, which keeps the array valid JSON. 300
    // events exceed the 256 allowed on one frame, so the refusal comes from the count and not from
    // the syntax.
    for (int i = 0; i < 300; ++i) text += std::string(i ? "," : "") + R"({"frame": 7, "key": "space"})";
    text += "]}";
    EXPECT_NE(loadError(text).find("more than 256 events on frame 7"), std::string::npos);
}

TEST(ReplayFile, AFifoIsRefusedInsteadOfBlocking) {
    TempFile fifo("replay-file-test.fifo");
    // mkfifo fails if the name exists, which a leftover of an earlier process with the same id
    // would cause.
    fs::remove(fifo.path);
    // Opening a fifo for reading normally waits for a writer, and none ever comes here: without
    // the check for a regular file, the test would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.path.c_str(), 0600), 0);
    Replay replay;
    std::string error;
    EXPECT_FALSE(replay.load(fifo.path.string(), error));
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

TEST(ReplayFile, AControlThatIsNotThereFailsTheRun) {
    TempFile file("replay-file-test-missing.json");
    TempFile prefs("replay-file-test-missing.sqlite");
    std::ofstream(file.path) << R"({"scene": "MainMenu", "events": [{"frame": 3, "click": "No Such Button"}]})";
    const std::string command = std::string(GAME_BINARY) + " --headless --prefs " + prefs.path.string() +
                                " --replay " + file.path.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that exited normally, so this is settled first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
