// The game's command line.
#pragma once

#include <optional>
#include <string>

namespace eng {

struct Options {
    bool headless = false;
    std::string scene;        // start scene by name; build index 0 when empty
    int frames = -1;          // headless: frames to run (default 600); window: stop after N frames
    float dt = 1.f / 60.f;    // headless frame time (any length)
    std::string replay;
    std::string record;
    std::string dump;
    std::string prefs;        // preference file; window: the user's data directory when empty,
                              // headless: a profile in memory that never touches the player's

    std::string ads;          // ready | never | SECONDS
    std::string screenshot;   // window: save a PNG after --frames frames
    std::optional<unsigned long long> seed;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool gles = false;        // an OpenGL ES 3.0 context (as on phones)
    bool verbose = false;     // echo the debug log
    bool strict = false;      // an error thrown by game code stops the run (exit status 3)
    std::string assets;       // the assets folder; found next to the executable when empty
    std::string nav;          // navigation backend: "detour", "portable", or empty for the default
    bool helpShown = false;   // --help or --version: the text is in the message, exit status 0
};

// Parses argv; on bad arguments returns false with a message (exit status 2).
bool parseCommandLine(int argc, char** argv, Options& out, std::string& message);

// "orbrunner 0.5.0": what --version prints.
std::string versionText();

}  // namespace eng
