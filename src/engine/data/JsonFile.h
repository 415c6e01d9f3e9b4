// Reading one JSON file of scene data (comments allowed); a private header of the data module.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/Json.h"

namespace eng {

// What a scene, template or build file may hold. Checked while the text is parsed, so a file past a
// limit is refused before anything deep is built. Shipped levels are about 150 kB, 12 levels deep and
// 600 entries in their longest array.
struct JsonLimits {
    static constexpr size_t kMaxFileBytes = 32u << 20;  // 32 MB
    static constexpr int kMaxDepth = 256;               // nested arrays and objects
    static constexpr size_t kMaxItems = 100'000;        // entries of one array or keys of one object
};

// Parses the file; throws DataError naming `display` and, for malformed text or a limit passed, the
// line and column (and for a limit the JSON path and the limit).
Json readJsonFile(const std::filesystem::path& file, const std::string& display);
// The same for text already in memory.
Json parseJsonText(std::string_view text, const std::string& display);

// One segment of a JSON pointer ("/name"), with '~' and '/' escaped as the pointer syntax asks.
std::string pointerSegment(std::string_view key);
std::string pointerSegment(size_t index);

}  // namespace eng
