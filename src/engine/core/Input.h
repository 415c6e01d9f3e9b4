// Input of one frame: keys (went down, held) and pointer events (mouse and each touch finger).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace eng {

enum class Key : uint16_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Enter, Tab, Backspace, Left, Right, Up, Down, LeftShift, RightShift, LeftCtrl, F11,
    Count
};

// "r", "space", "escape", "left", "f11" ... (the names replays and key bindings use).
Key keyFromName(std::string_view name);
std::string keyName(Key k);

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointer = 0;   // 0 the mouse; touches 1 and up, one per finger
    Vec2 position{};   // window pixels, origin top left, y down
};

class Input {
public:
    // Fed by the window or a replay at any time; becomes the next frame's input.
    void pushKey(Key k, bool down);
    // Sees every key and pointer event as it is fed (recording a session).
    std::function<void(Key, bool)> keyTap;
    std::function<void(const PointerEvent&)> pointerTap;
    void pushPointer(PointerEvent e);
    // Frame start: what was fed since the last frame becomes this frame's input.
    void latch();
    void clear();
    // Takes the input fed since the last frame away from the game (a video covers the screen).
    std::vector<PointerEvent> takePending();

    bool keyDown(Key k) const;  // went down during this frame
    bool keyHeld(Key k) const;
    bool keyUp(Key k) const;
    const std::vector<PointerEvent>& pointerEvents() const { return m_framePointers; }

private:
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<KeyEvent> m_pendingKeys;
    std::vector<PointerEvent> m_pendingPointers;
    std::vector<PointerEvent> m_framePointers;
    bool m_held[static_cast<int>(Key::Count)] = {};
    bool m_down[static_cast<int>(Key::Count)] = {};
    bool m_up[static_cast<int>(Key::Count)] = {};
};

}  // namespace eng
