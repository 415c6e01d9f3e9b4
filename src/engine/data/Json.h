// The JSON library of scene data, the state dump and replays: the one header that brings it in.
#pragma once

#include <nlohmann/json.hpp>

namespace eng {
using Json = nlohmann::json;
}  // namespace eng
