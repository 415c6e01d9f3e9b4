// Keyboard and pointer input of one frame.
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {

namespace {
struct KeyNameEntry {
    Key key;
    const char* name;
};
// Both lookups scan from the front, so order matters: the first row for a key gives the name
// keyName returns, and later rows for the same key are aliases that only keyFromName accepts. Both
// "esc" and "escape" give Key::Escape, which is always named "escape".
constexpr std::array<KeyNameEntry, 18> kSpecialKeys{{
    {Key::Space, "space"}, {Key::Escape, "escape"}, {Key::Enter, "enter"}, {Key::Tab, "tab"},
    {Key::Backspace, "backspace"}, {Key::Left, "left"}, {Key::Right, "right"}, {Key::Up, "up"},
    {Key::Down, "down"}, {Key::LeftShift, "leftshift"}, {Key::RightShift, "rightshift"},
    {Key::LeftCtrl, "leftctrl"}, {Key::F11, "f11"}, {Key::Escape, "esc"}, {Key::Enter, "return"},
    {Key::LeftShift, "shift"}, {Key::LeftCtrl, "ctrl"}, {Key::Space, " "},
}};
}  // namespace

Key keyFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A single character that is neither letter nor digit falls through to the table, which is how
    // " " finds Space.
    if (lower.size() == 1) {
        char c = lower[0];
        // Relies on A to Z being consecutive in Key: 'c' - 'a' is 2, so "c" gives A + 2, which is
        // C.
        if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
    }
    for (auto& e : kSpecialKeys)
        if (lower == e.name) return e.key;
    return Key::Unknown;
}

std::string keyName(Key k) {
    int i = static_cast<int>(k);
    if (k >= Key::A && k <= Key::Z) return std::string(1, static_cast<char>('a' + (i - static_cast<int>(Key::A))));
    if (k >= Key::Num0 && k <= Key::Num9) return std::string(1, static_cast<char>('0' + (i - static_cast<int>(Key::Num0))));
    for (auto& e : kSpecialKeys)
        if (e.key == k) return e.name;
    return "unknown";
}

void Input::pushKey(Key k, bool down) {
    if (keyTap) keyTap(k, down);
    m_pendingKeys.push_back({k, down});
}
void Input::pushPointer(PointerEvent e) {
    if (pointerTap) pointerTap(e);
    m_pendingPointers.push_back(e);
}

// Edges come from comparing each event with m_held as it stands at that point. A press and release
// fed within one frame set both m_down and m_up and leave m_held false; a repeated press of a held
// key sets no new edge.
void Input::latch() {
    std::fill(std::begin(m_down), std::end(m_down), false);
    std::fill(std::begin(m_up), std::end(m_up), false);
    for (auto& e : m_pendingKeys) {
        int i = static_cast<int>(e.key);
        // Unknown is 0 and Count is the array size, so neither may index the arrays.
        if (i <= 0 || i >= static_cast<int>(Key::Count)) continue;
        if (e.down && !m_held[i]) m_down[i] = true;
        if (!e.down && m_held[i]) m_up[i] = true;
        m_held[i] = e.down;
    }
    m_pendingKeys.clear();
    m_framePointers = std::move(m_pendingPointers);
    m_pendingPointers.clear();
}

std::vector<PointerEvent> Input::takePending() {
    m_pendingKeys.clear();
    std::vector<PointerEvent> out;
    out.swap(m_pendingPointers);
    return out;
}

void Input::clear() {
    // The fresh Input below has empty taps, so they are carried across to keep a recording going.
    auto k = keyTap;
    auto p = pointerTap;
    *this = Input{};
    keyTap = k;
    pointerTap = p;
}

bool Input::keyDown(Key k) const { return m_down[static_cast<int>(k)]; }
bool Input::keyHeld(Key k) const { return m_held[static_cast<int>(k)]; }
bool Input::keyUp(Key k) const { return m_up[static_cast<int>(k)]; }

}  // namespace eng
