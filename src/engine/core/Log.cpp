// The debug log.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {

void Log::debug(std::string line) {
    if (m_echo) std::fprintf(stderr, "%s\n", line.c_str());
    // A long session keeps only the recent lines (a checkpoint logs every physics step).
    if (m_lines.size() >= kMaxLines) m_lines.erase(m_lines.begin(), m_lines.begin() + kMaxLines / 2);
    m_lines.push_back(std::move(line));
}

void Log::error(std::string line) {
    std::fprintf(stderr, "error: %s\n", line.c_str());
    m_lines.push_back("error: " + line);
}

size_t Log::count(const std::string& line) const { return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line)); }

}  // namespace eng
