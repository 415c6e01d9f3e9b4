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

// Builds the document as nlohmann's own reader does, and follows the descent: the open arrays and
// objects, their entry counts and the key or index being read, for the JSON path of a limit.
class LimitedReader {
public:
    struct Passed {
        std::string pointer;
        std::string what;
    };
    // nlohmann's own document builder (the one Json::parse uses), fed by this reader after its checks.
    using Sax = nlohmann::detail::json_sax_dom_parser<Json>;

    explicit LimitedReader(Json& into) : m_dom(into, /*allow_exceptions=*/true) {}

    bool null() { return entry() && m_dom.null(); }
    bool boolean(bool v) { return entry() && m_dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return entry() && m_dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return entry() && m_dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return entry() && m_dom.number_float(v, s); }
    bool string(Json::string_t& v) { return entry() && m_dom.string(v); }
    bool binary(Json::binary_t& v) { return entry() && m_dom.binary(v); }
    bool start_object(std::size_t n) { return open(false) && m_dom.start_object(n); }
    bool key(Json::string_t& k) {
        count();
        m_open.back().key = k;
        return m_dom.key(k);
    }
    bool end_object() {
        m_open.pop_back();
        return m_dom.end_object();
    }
    bool start_array(std::size_t n) { return open(true) && m_dom.start_array(n); }
    bool end_array() {
        m_open.pop_back();
        return m_dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        return m_dom.parse_error(position, token, ex);  // throws ex
    }

private:
    struct Open {
        bool array;
        size_t entries;
        std::string key;  // objects: the key being read
    };

    // A value inside an array is one more entry; inside an object its key was counted already.
    bool entry() {
        if (!m_open.empty() && m_open.back().array) count();
        return true;
    }
    bool open(bool array) {
        entry();
        if (m_open.size() >= static_cast<size_t>(JsonLimits::kMaxDepth))
            throw Passed{pointer(m_open.size()), fmt::format("nested deeper than {} levels (the limit)", JsonLimits::kMaxDepth)};
        m_open.push_back({array, 0, {}});
        return true;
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

    Sax m_dom;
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
    Json doc;
    LimitedReader reader(doc);
    try {
        Json::sax_parse(CountingIterator(text.data(), &read), CountingIterator(text.data() + text.size(), &read), &reader,
                        Json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
        return doc;
    } catch (const LimitedReader::Passed& p) {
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
