// The debug log.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace eng {

namespace {
// A long session keeps only the recent lines (a checkpoint logs every physics step, a replay each
// click that found nothing), so the log's memory stays bounded.
void keep(std::vector<std::string>& lines, std::string line, size_t maxLines) {
    if (lines.size() >= maxLines) lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(maxLines / 2));
    lines.push_back(std::move(line));
}
}  // namespace

void Log::debug(std::string line) {
    if (m_echo) std::fprintf(stderr, "%s\n", line.c_str());
    keep(m_lines, std::move(line), kMaxLines);
}

void Log::error(std::string line) {
    std::fprintf(stderr, "error: %s\n", line.c_str());
    keep(m_lines, "error: " + line, kMaxLines);
}

size_t Log::count(const std::string& line) const { return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line)); }

}  // namespace eng
