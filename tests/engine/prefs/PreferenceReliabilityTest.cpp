// The profile never loses a write without saying so: one game process per profile, and a disk that
// fills up does not stop saving for the rest of the game.
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace eng {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;
using test::TempFolder;

TEST(PreferenceReliability, ASecondGameProcessPlaysOnACopyAndWritesNothing) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    {
        PreferenceStore first;
        ASSERT_TRUE(first.open(path, nullptr));
        first.setInt("CoinCount", 70);
    }
    // Another process holds the profile: its lock is an exclusive flock on the lock file.
    const int other = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    PreferenceStore second;
    std::string message;
    EXPECT_FALSE(second.open(path, &message));
    EXPECT_NE(message.find("in use by another game process"), std::string::npos) << message;
    EXPECT_NE(message.find("nothing of this game is saved"), std::string::npos) << message;
    EXPECT_TRUE(second.isOpen()) << "it plays on, in memory";
    EXPECT_EQ(second.path(), "");
    EXPECT_EQ(second.getInt("CoinCount"), 70) << "the player still sees their profile";
    second.setInt("CoinCount", 71);
    second.commit();
    second.close();

    ::unlink((path + ".lock").c_str());
    ::close(other);
    PreferenceStore later;
    ASSERT_TRUE(later.open(path, nullptr)) << "the lock goes with the process that held it";
    EXPECT_EQ(later.getInt("CoinCount"), 70) << "the copy never reached the file";
    later.close();
    EXPECT_FALSE(std::filesystem::exists(path + ".lock")) << "the lock file goes with the lock";
}

TEST(PreferenceReliability, StoresOfOneProcessShareTheProfile) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    PreferenceStore game, reader;
    ASSERT_TRUE(game.open(path, nullptr));
    game.setInt("CoinCount", 5);
    game.commit();
    std::string message;
    EXPECT_TRUE(reader.open(path, &message)) << message;
    EXPECT_EQ(reader.getInt("CoinCount"), 5);
    reader.close();
    game.setInt("CoinCount", 6);
    game.commit();
    EXPECT_EQ(game.lastError(), "") << "the reader's close did not take the game's lock away";
}

// Child side: a file-size limit stands in for a disk with `room` bytes left beyond the profile.
// Every frame adds a coin and commits; exits 0 when the last frame's value reached the file.
[[noreturn]] void fillTheDisk(const std::string& path, rlim_t room, int frames) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing
    PreferenceStore store;
    if (!store.open(path, nullptr)) _exit(3);
    const rlim_t size = std::filesystem::file_size(path);
    const rlimit limit{size + room, size + room};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    int failed = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        store.setInt("CoinCount", frame);
        store.setInt(frame % 2 ? "odd" : "even", frame);
        store.commit();
        failed += store.lastError().empty() ? 0 : 1;
    }
    store.close();
    _exit(store.lastError().empty() && failed < frames / 10 ? 0 : 5);
}

TEST(PreferenceReliability, AFullDiskDoesNotStopSavingForTheRestOfTheGame) {
    TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    {
        PreferenceStore seed;
        ASSERT_TRUE(seed.open(path, nullptr));
        seed.setInt("HasPlayedBefore", 1);
    }
    constexpr int kFrames = 3000;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) fillTheDisk(path, 96 * 1024, kFrames);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no file, 4: no limit, 5: writes kept failing";

    PreferenceStore after;
    ASSERT_TRUE(after.open(path, nullptr));
    EXPECT_EQ(after.getInt("CoinCount"), kFrames) << "the last frame reached the file";
    EXPECT_LT(std::filesystem::file_size(path + "-wal"), 96u * 1024u + 1) << "the log stays small";
}

}  // namespace
}  // namespace eng
