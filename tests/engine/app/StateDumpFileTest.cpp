// The state dump is written whatever the profile holds, and a dump that cannot be written says why.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Runs the game binary; returns its exit status and what it printed on standard error.
int runGame(const std::string& args, std::string& errors) {
    // Named by process id, so test processes that run side by side do not overwrite each other's
    // output.
    const fs::path err = fs::temp_directory_path() / (std::to_string(getpid()) + "-dump-test.err");
    const int status = std::system((std::string(GAME_BINARY) + " " + args + " >/dev/null 2>" + err.string()).c_str());
    std::ifstream in(err);
    // Replaces whatever the caller's string held before.
    errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StateDumpFile, AProfileKeyThatIsNotUtf8IsWrittenEscaped) {
    // Profile and dump share one stem, so the single list of suffixes at the end removes them all,
    // SQLite's side files included.
    const std::string stem = (fs::temp_directory_path() / (std::to_string(getpid()) + "-dump-test")).string();
    const std::string prefs = stem + ".sqlite", dump = stem + ".json";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
    // The table is made by hand to get raw bytes into a key: the cast turns the blob into text
    // without checking it. C3 opens a two-byte UTF-8 character, but 28 cannot continue one, and FF
    // never occurs in UTF-8.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                           "INSERT INTO preferences VALUES (CAST(X'C328FF' AS TEXT), 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the game starts, so no second connection is open on the profile.
    sqlite3_close(db);
    std::string errors;
    EXPECT_EQ(runGame("--headless --frames 2 --prefs " + prefs + " --dump " + dump, errors), 0) << errors;
    std::ifstream in(dump);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("\"preferences\""), std::string::npos);
    // These three bytes are U+FFFD in UTF-8.
    EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos) << "the bad bytes show as replacement characters";
    for (const char* suffix : {".sqlite", ".sqlite-wal", ".sqlite-shm", ".json"}) fs::remove(stem + suffix);
}

TEST(StateDumpFile, AFullDiskFailsTheRunWithAReason) {
    // Every write to this Linux device fails as if the disk were full; systems without it skip the
    // test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::string prefs = (fs::temp_directory_path() / (std::to_string(getpid()) + "-dump-full.sqlite")).string();
    std::string errors;
    // Buffered output may fail only when it is flushed, so an error at that late point has to
    // reach the exit status too.
    EXPECT_EQ(runGame("--headless --frames 2 --prefs " + prefs + " --dump /dev/full", errors), 2);
    EXPECT_NE(errors.find("cannot write the dump to /dev/full (No space left on device)"), std::string::npos) << errors;
    // The dump is the device itself, so only the profile's files are removed.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(prefs + suffix);
}

}  // namespace
