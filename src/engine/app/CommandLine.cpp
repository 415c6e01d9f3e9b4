// Command line parsing with CLI11.
#include "engine/app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace eng {

bool parseCommandLine(int argc, char** argv, Options& o, std::string& message) {
    CLI::App app{"A small 3D action game: roll, jump, fly and flip gravity through short levels."};
    app.add_flag("--headless", o.headless, "Run without window or sound");
    app.add_option("--scene", o.scene, "Start in the scene with this name");
    app.add_option("--frames", o.frames, "Frames to run (headless default 600)")->check(CLI::NonNegativeNumber);
    app.add_option("--dt", o.dt, "Headless frame time in seconds")->check(CLI::PositiveNumber);
    app.add_option("--replay", o.replay, "Replay input events from a file")->check(CLI::ExistingFile);
    app.add_option("--record", o.record, "Record input events to a file");
    app.add_option("--dump", o.dump, "Write the game state as JSON at the end");
    app.add_option("--prefs", o.prefs, "Preference file (the profile)");
    app.add_option("--ads", o.ads, "Rewarded video: ready, never, or seconds until ready");
    app.add_option("--screenshot", o.screenshot, "Save a PNG after --frames frames");
    app.add_option("--seed", o.seed, "Seed of the random sequence");
    app.add_option("--width", o.width, "Window width")->check(CLI::Range(320, 7680));
    app.add_option("--height", o.height, "Window height")->check(CLI::Range(240, 4320));
    app.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
    app.add_flag("--gles", o.gles, "Use an OpenGL ES 3.0 context");
    app.add_flag("-v,--verbose", o.verbose, "Echo the debug log");
    app.add_flag("--strict", o.strict,
                 "Stop at the first error thrown by game code (exit status 3); without it the error is logged "
                 "once, that call is dropped and the game goes on");
    app.add_option("--assets", o.assets, "The assets folder (default: found next to the executable)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        o.helpShown = true;
        return false;
    } catch (const CLI::ParseError& e) {
        message = e.what();
        return false;
    }
    return true;
}

}  // namespace eng
