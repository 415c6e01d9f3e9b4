// Runs a shipped scene headless, as the game does, with a throw-away profile, and feeds it the
// taps and keys a player would make.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/prefs/Preferences.h"

namespace feeltest {

using namespace eng;

class ShippedScene : public ::testing::Test {
protected:
    void TearDown() override {
        preferences().close();
        std::filesystem::remove(prefsPath());
    }

    static std::string prefsPath() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return (std::filesystem::temp_directory_path() /
                (std::string("feel-") + info->test_suite_name() + "-" + info->name() + ".sqlite"))
            .string();
    }

    // Starts the game in the named scene; keepProfile runs on the profile of an earlier start.
    void start(const std::string& scene, bool keepProfile = false) {
        if (!keepProfile) std::filesystem::remove(prefsPath());
        o = Options{};
        o.headless = true;
        o.scene = scene;
        o.prefs = prefsPath();
        std::string error;
        ASSERT_TRUE(startGame(o, error)) << error;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) headlessFrame(o, nullptr);
    }
    static Vec2 centreOf(const std::string& control) {
        Vec2 c{};
        EXPECT_TRUE(locateControl(control, c)) << control;
        return c;
    }
    static void down(Vec2 p, int finger = 1) { engine().input().pushPointer({PointerEvent::Kind::Down, finger, p}); }
    static void up(Vec2 p, int finger = 1) { engine().input().pushPointer({PointerEvent::Kind::Up, finger, p}); }
    // A tap: down in one frame, up in the next (as a finger lifts about 1/60 s later at the soonest).
    void tap(Vec2 p) {
        down(p);
        frames(1);
        up(p);
        frames(1);
    }
    static void key(Key k, bool isDown) { engine().input().pushKey(k, isDown); }

    Options o;
};

}  // namespace feeltest
