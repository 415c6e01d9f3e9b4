// Command line parsing with CLI11.
#include "engine/app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace eng {

namespace {

// The longest headless frame we accept (seconds): longer frames are capped into physics steps
// anyway, and absurd ones (1e40) break the clock and the camera.
constexpr double kMaxFrameTime = 10.0;

// Guards strtoull, which by itself skips leading spaces and takes signs: "-1" would wrap to the
// largest value. So "-1", "+5", " 5" and empty text are all refused here.
bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Each check returns an empty string or the message a person reads.
std::string readFrames(const std::string& text, int& out) {
    const std::string want = fmt::format("--frames: expected a whole number of frames from 0 to {}, got \"{}\"", INT_MAX, text);
    if (!allDigits(text)) return want;
    // strtoull sets errno on failure but does not clear it on success, so a leftover ERANGE would
    // refuse a good number.
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    // ERANGE catches what does not fit 64 bits; the second test catches what fits there but not an
    // int. "2147483648" is one above INT_MAX and is refused before the cast could change it.
    if (errno == ERANGE || v > static_cast<unsigned long long>(INT_MAX)) return want;
    out = static_cast<int>(v);
    return {};
}

// Like the other readers, writes `out` only on success, so a refused text leaves the default in
// Options.
std::string readFrameTime(const std::string& text, float& out) {
    const std::string want =
        fmt::format("--dt: expected a frame time in seconds, more than 0 and at most {}, got \"{}\"", kMaxFrameTime, text);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // `end` must reach the end of the text, so "0.5x" fails although strtod reads 0.5 from it. The
    // last test is for values such as 1e-60, which are above 0 as a double but round to 0 as a
    // float.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || !(v > 0.0) || v > kMaxFrameTime ||
        !(static_cast<float>(v) > 0.f))
        return want;
    out = static_cast<float>(v);
    return {};
}

// The type's own maximum is the upper limit, so ERANGE is the only range test:
// 18446744073709551615 passes and one more fails. `out` stays empty without --seed, and
// startGame() then does not seed the generator.
std::string readSeed(const std::string& text, std::optional<unsigned long long>& out) {
    const std::string want = fmt::format("--seed: expected a whole number from 0 to {}, got \"{}\"", ULLONG_MAX, text);
    if (!allDigits(text)) return want;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return want;
    out = v;
    return {};
}

}  // namespace

std::string versionText() {
#ifdef GAME_VERSION
    return std::string("orbrunner ") + GAME_VERSION;
#else
    return "orbrunner (unknown version)";
#endif
}

// Options are bound straight to the fields of `o`, so whatever is not given keeps the default from
// Options. False means "do not start the game": helpShown tells the caller whether `message` is
// text that was asked for or an error.
bool parseCommandLine(int argc, char** argv, Options& o, std::string& message) {
    CLI::App app{"A small 3D action game: roll, jump, fly and flip gravity through short levels."};
    app.add_flag("--headless", o.headless, "Run without window or sound");
    app.add_option("--scene", o.scene, "Start in the scene with this name");
    // Numbers are read as text and checked below, so a bad one gets a message a person understands.
    std::string frames, dt, seed;
    app.add_option("--frames", frames, "Frames to run (headless default 600)")->type_name("N");
    app.add_option("--dt", dt, fmt::format("Headless frame time in seconds (more than 0, at most {})", kMaxFrameTime))
        ->type_name("SECONDS");
    // The check runs inside app.parse(), so a missing replay file is reported before any of the
    // game starts.
    app.add_option("--replay", o.replay, "Replay input events from a file")->check(CLI::ExistingFile);
    app.add_option("--record", o.record, "Record input events to a file");
    app.add_option("--dump", o.dump, "Write the game state as JSON at the end");
    app.add_option("--prefs", o.prefs, "Preference file (the profile; headless runs without it keep one in memory)");
    app.add_option("--ads", o.ads, "Rewarded video: ready, never, or seconds until ready");
    app.add_option("--screenshot", o.screenshot, "Save a PNG after --frames frames");
    app.add_option("--seed", seed, "Seed of the random sequence (a whole number, 0 or more)")->type_name("N");
    app.add_option("--width", o.width, "Window width")->check(CLI::Range(320, 7680));
    app.add_option("--height", o.height, "Window height")->check(CLI::Range(240, 4320));
    app.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
    app.add_flag("--gles", o.gles, "Use an OpenGL ES 3.0 context");
    app.add_flag("-v,--verbose", o.verbose, "Echo the debug log");
    app.add_flag("--strict", o.strict,
                 "Stop at the first error thrown by game code (exit status 3); without it the error is logged "
                 "once, that call is dropped and the game goes on");
    app.add_option("--assets", o.assets, "The assets folder (default: found next to the executable)");
    app.add_option("--nav", o.nav, "Navigation backend: detour (where built in) or portable (default: $GAME_NAV, else detour)")
        ->check(CLI::IsMember({"detour", "portable"}));
    // An ordinary flag, looked at after the parse has succeeded: a bad argument elsewhere on the
    // line is reported instead of the version.
    bool version = false;
    app.add_flag("--version", version, "Print the game's version and exit");
    try {
        app.parse(argc, argv);
        if (version) {
            message = versionText() + "\n";
            o.helpShown = true;
            return false;
        }
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to come first or --help would be
        // treated as a bad argument.
        message = app.help();
        o.helpShown = true;
        return false;
    } catch (const CLI::ParseError& e) {
        message = e.what();
        return false;
    }
    // From here an empty message means "no error so far", so text left by the caller must go
    // first.
    message.clear();
    // count() tells an omitted option from a given one; without it the empty text of an omitted
    // option would be refused. The first failure wins, since later checks run only while the
    // message is empty.
    if (app.count("--frames")) message = readFrames(frames, o.frames);
    if (message.empty() && app.count("--dt")) message = readFrameTime(dt, o.dt);
    if (message.empty() && app.count("--seed")) message = readSeed(seed, o.seed);
    return message.empty();
}

}  // namespace eng
