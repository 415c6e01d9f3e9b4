// A game killed in the middle of its frames: the profile opens, and no frame's writes are split.
// KILL_ROUNDS sets the number of kills (tools/kill_test.py runs the long form).
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

// Child side: every frame writes its number to two keys, commits, then tells the parent which frame
// is on disk. Never returns; a write to a parent that has gone ends it through SIGPIPE.
[[noreturn]] void playFrames(const std::string& path, int writeEnd) {
    PreferenceStore store;
    if (!store.open(path, nullptr)) {
        _exit(3);
    }
    for (std::int32_t frame = store.getInt("frameA") + 1;; ++frame) {
        store.setInt("frameA", frame);
        store.setInt("frameB", frame);
        store.commit();
        if (!store.lastError().empty() || write(writeEnd, &frame, sizeof frame) != sizeof frame) {
            _exit(4);
        }
    }
}

int rounds() {
    const char* v = std::getenv("KILL_ROUNDS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 3;
}

// Reads whole frame numbers until `until` is reached or the pipe closes; returns the last one read.
std::int32_t readFrames(int readEnd, std::int32_t last, std::int32_t until) {
    std::int32_t frame = 0;
    while (last < until && read(readEnd, &frame, sizeof frame) == sizeof frame) {
        last = frame;
    }
    return last;
}

TEST(PreferenceStoreCrash, AKilledGameLeavesWholeFramesOnDisk) {
    test::TempFolder folder;
    const std::string path = folder.file("prefs.sqlite");
    std::int32_t committed = 0;
    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE(round);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            playFrames(path, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Kill it a little after a few hundred frames, at a point that differs round to round.
        std::int32_t reported = readFrames(pipeEnds[0], committed, committed + 300);
        usleep(static_cast<useconds_t>(300 * (round % 10)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped on its own with status " << WEXITSTATUS(status);
        reported = readFrames(pipeEnds[0], reported, INT32_MAX);  // what it said before it died
        close(pipeEnds[0]);

        PreferenceStore store;
        std::string message;
        ASSERT_TRUE(store.open(path, &message));
        EXPECT_EQ(message, "");
        const int a = store.getInt("frameA");
        EXPECT_EQ(store.getInt("frameB"), a) << "one frame's writes were split";
        // The last frame it reported is on disk; at most one more may have committed before the kill.
        EXPECT_GE(a, reported);
        EXPECT_LE(a, reported + 1);
        committed = a;
    }
    std::printf("%d kills: %d frames committed in all\n",
                rounds(), committed);
}

}  // namespace
}  // namespace eng
