// The debug log: lines kept in memory (tests read them) and echoed to standard error when asked.
#pragma once

#include <string>
#include <vector>

namespace eng {

class Log {
public:
    void debug(std::string line);
    void error(std::string line);
    const std::vector<std::string>& lines() const { return m_lines; }
    size_t count(const std::string& line) const;
    void clear() { m_lines.clear(); }
    void setEcho(bool on) { m_echo = on; }

private:
    static constexpr size_t kMaxLines = 20000;
    std::vector<std::string> m_lines;
    bool m_echo = false;
};

}  // namespace eng
