// Bad scene data: one message that names the file, the JSON path and what was expected, e.g.
// `assets/scenes/Level3.json: /objects/4/components/1/jumpForce: expected a number, got "high"`.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace eng
