// JSON files of scene data: parse with comments, and turn parser errors into line and column.
#include "engine/data/JsonFile.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/data/DataError.h"

namespace eng {

namespace {

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 5: <what>";
// keep only <what>, since the line and column are worked out from the byte position below.
std::string parserReason(const std::string& what) {
    auto at = what.find(": ");
    if (what.rfind("[json.exception", 0) == 0 && at != std::string::npos) {
        std::string rest = what.substr(what.find(']') + 2);
        auto colon = rest.find(": ");
        if (rest.rfind("parse error", 0) == 0 && colon != std::string::npos) return rest.substr(colon + 2);
        return rest;
    }
    return what;
}

}  // namespace

Json parseJsonText(std::string_view text, const std::string& display) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // e.byte counts the characters read, so the offending one is text[e.byte - 1].
        size_t last = e.byte == 0 ? 0 : std::min(e.byte - 1, text.size());
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < last && i < text.size(); ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        size_t column = last - lineStart + 1;
        throw DataError(fmt::format("{}: line {}, column {}: malformed JSON: {}", display, line, column, parserReason(e.what())));
    }
}

Json readJsonFile(const std::filesystem::path& file, const std::string& display) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(display + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    return parseJsonText(text.str(), display);
}

std::string pointerSegment(std::string_view key) {
    std::string s = "/";
    for (char c : key) {
        if (c == '~') s += "~0";
        else if (c == '/') s += "~1";
        else s += c;
    }
    return s;
}

std::string pointerSegment(size_t index) {
    std::string s = std::to_string(index);
    s.insert(s.begin(), '/');
    return s;
}

}  // namespace eng
