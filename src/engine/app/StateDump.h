// The state dump: the whole game state as JSON, for replays in tests and for debugging.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Scene;

// Scene, frame, clock, time scale, gravity, every object (path, tag, active flags, transform and the
// registered fields of its components), every label's text and visibility, and the preferences.
nlohmann::json dumpState(const Scene& scene);
bool writeStateDump(const std::string& path, std::string& error);

}  // namespace eng
