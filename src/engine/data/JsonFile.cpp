// JSON files of scene data: parse with comments and limits, and turn parser errors into line and column.
#include "engine/data/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "engine/data/DataError.h"

namespace eng {

namespace {

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 1, column 5: <what>";
// keep only <what>, since the line and column are worked out from the byte position below.
std::string parserReason(const std::string& what) {
    const auto bracket = what.find("] ");
    if (what.rfind("[json.exception", 0) != 0 || bracket == std::string::npos) return what;
    std::string rest = what.substr(bracket + 2);
    auto colon = rest.find(": ");
    if (rest.rfind("parse error", 0) == 0 && colon != std::string::npos) return rest.substr(colon + 2);
    return rest;
}

// "line 3, column 22" of text[offset] (both counted from 1).
std::string lineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return fmt::format("line {}, column {}", line, offset - lineStart + 1);
}

// A character iterator that counts how far the parser has read, so a limit found in the middle of
// the text can say where.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, size_t* read) : m_at(at), m_read(read) {}
    reference operator*() const { return *m_at; }
    CountingIterator& operator++() {
        ++m_at;
        ++*m_read;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return m_at == other.m_at; }
    bool operator!=(const CountingIterator& other) const { return m_at != other.m_at; }

private:
    const char* m_at;
    size_t* m_read;
};

// Follows the parser's descent: the open arrays and objects, their entry counts and the key or index
// being read, for the JSON path of a limit.
class LimitWatch {
public:
    struct Passed {
        std::string pointer;
        std::string what;
    };

    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                countInParent();
                if (depth >= JsonLimits::kMaxDepth)
                    throw Passed{pointer(m_open.size()),
                                 fmt::format("nested deeper than {} levels (the limit)", JsonLimits::kMaxDepth)};
                m_open.push_back({event == E::array_start, 0, {}});
                break;
            case E::key:
                count();
                m_open.back().key = parsed.get<std::string>();
                break;
            case E::value:
                countInParent();
                break;
            case E::object_end:
            case E::array_end:
                m_open.pop_back();
                break;
        }
        return true;
    }

private:
    struct Open {
        bool array;
        size_t entries;
        std::string key;  // objects: the key being read
    };

    // A value inside an array is one more entry; inside an object its key was counted already.
    void countInParent() {
        if (!m_open.empty() && m_open.back().array) count();
    }
    void count() {
        if (++m_open.back().entries > JsonLimits::kMaxItems)
            throw Passed{pointer(m_open.size() - 1),
                         fmt::format("more than {} {} (the limit)", JsonLimits::kMaxItems,
                                     m_open.back().array ? "entries in one array" : "keys in one object")};
    }
    // The pointer to the value being read at nesting `levels` (0: the whole document).
    std::string pointer(size_t levels) const {
        std::string s;
        for (size_t i = 0; i < levels && i < m_open.size(); ++i)
            s += m_open[i].array ? pointerSegment(m_open[i].entries - 1) : pointerSegment(m_open[i].key);
        return s;
    }

    std::vector<Open> m_open;
};

// Where a number that does not fit begins: the parser has read it and one character beyond.
size_t numberStart(std::string_view text, size_t read) {
    size_t i = std::min(read, text.size());
    if (i > 0) --i;
    auto inNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; };
    if (i < text.size() && !inNumber(text[i]) && i > 0) --i;
    while (i > 0 && inNumber(text[i - 1])) --i;
    return i;
}

}  // namespace

Json parseJsonText(std::string_view text, const std::string& display) {
    if (text.size() > JsonLimits::kMaxFileBytes)
        throw DataError(fmt::format("{}: larger than the {} MB a data file may have ({} bytes)", display,
                                    JsonLimits::kMaxFileBytes >> 20, text.size()));
    size_t read = 0;
    LimitWatch watch;
    try {
        return Json::parse(CountingIterator(text.data(), &read), CountingIterator(text.data() + text.size(), &read),
                           std::ref(watch), /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const LimitWatch::Passed& p) {
        const std::string at = lineAndColumn(text, read == 0 ? 0 : read - 1);
        throw DataError(display + ": " + (p.pointer.empty() ? std::string() : p.pointer + ": ") + at + ": " + p.what);
    } catch (const Json::parse_error& e) {
        // e.byte counts the characters read, so the offending one is text[e.byte - 1].
        const size_t last = e.byte == 0 ? 0 : e.byte - 1;
        throw DataError(fmt::format("{}: {}: malformed JSON: {}", display, lineAndColumn(text, last), parserReason(e.what())));
    } catch (const Json::exception& e) {
        // A number that does not fit a double (1e999): the lexer read it whole, the value overflowed.
        throw DataError(fmt::format("{}: {}: malformed JSON: {}", display, lineAndColumn(text, numberStart(text, read)),
                                    parserReason(e.what())));
    }
}

Json readJsonFile(const std::filesystem::path& file, const std::string& display) {
    // Opened without waiting and checked on the open file: a FIFO would wait for a writer for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw DataError(display + ": cannot read the file");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw DataError(display + ": cannot read the file");
    if (!S_ISREG(st.st_mode)) throw DataError(display + ": not a regular file");
    if (static_cast<uintmax_t>(st.st_size) > JsonLimits::kMaxFileBytes)
        throw DataError(fmt::format("{}: larger than the {} MB a data file may have ({} bytes)", display,
                                    JsonLimits::kMaxFileBytes >> 20, st.st_size));
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw DataError(display + ": cannot read the file");
        if (n == 0) break;  // cut short while being read: parsed as it stands
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return parseJsonText(text, display);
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
