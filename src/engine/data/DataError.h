// Bad scene data: one message that names the file, the JSON path and what was expected, e.g.
// `assets/scenes/Level3.json: /objects/4/components/1/jumpForce: expected a number, got "high"`.
// A fault inside a template names the template's file, then the files and places that use it:
// `assets/templates/Coin.json: /components/0/speed: expected a number, got "fast"
//  (used at assets/scenes/Level3.json: /objects/2/instance)`.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : DataError(message, {}) {}

    // The message without the places of use.
    const std::string& fault() const { return m_fault; }
    // The same fault, seen through one more use of the file it is in ("assets/scenes/A.json: /objects/0/instance").
    DataError usedAt(const std::string& where) const {
        return DataError(m_fault, m_uses.empty() ? where : m_uses + ", from " + where);
    }

private:
    DataError(const std::string& fault, const std::string& uses)
        : std::runtime_error(uses.empty() ? fault : fault + " (used at " + uses + ")"), m_fault(fault), m_uses(uses) {}

    std::string m_fault;
    std::string m_uses;
};

}  // namespace eng
