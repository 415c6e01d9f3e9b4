// Reading one JSON file of scene data (comments allowed); a private header of the data module.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/Json.h"

namespace eng {

// Parses the file; throws DataError naming `display` and, for malformed text, the line and column.
Json readJsonFile(const std::filesystem::path& file, const std::string& display);
// The same for text already in memory.
Json parseJsonText(std::string_view text, const std::string& display);

// One segment of a JSON pointer ("/name"), with '~' and '/' escaped as the pointer syntax asks.
std::string pointerSegment(std::string_view key);
std::string pointerSegment(size_t index);

}  // namespace eng
