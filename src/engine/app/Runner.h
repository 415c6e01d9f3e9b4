// The game's runners: a window at the main menu, or headless with a fixed frame time.
#pragma once

#include <string>

#include "engine/math/Types.h"

namespace eng {

// The whole program: parses the command line, sets up the services and runs. Exit status 0 on a
// clean run, 2 on bad arguments or bad data (the message goes to standard error), 3 when game code
// threw and --strict was given.
int runGame(int argc, char** argv);

struct Options;
class Replay;

// Start-up shared by the game and its tools: resets the engine, opens the profile, adds the services
// and loads the start scene. False with a message on bad data or bad options.
bool startGame(const Options& o, std::string& error);
// One headless frame of o.dt: this frame's replay input, the rewarded-video clock, the frame, the commit.
void headlessFrame(const Options& o, Replay* replay);
// Where a named on-screen control is, in window pixels.
bool locateControl(const std::string& name, Vec2& centre);

}  // namespace eng
