// Recorded input: events by frame, replayed through the same input paths a player uses.
//
//   {"events": [
//     {"frame": 30, "click": "PlayButton"},              pointer down on the named button, up a frame later
//     {"frame": 60, "press": "JetpackButton"},           pointer held on it ...
//     {"frame": 90, "release": "JetpackButton"},         ... until here
//     {"frame": 95, "key": "space"},                     key tap (down, up a frame later)
//     {"frame": 99, "keyDown": "d"}, {"frame": 120, "keyUp": "d"},
//     {"frame": 130, "pointer": "down", "id": 1, "x": 640, "y": 360},
//     {"frame": 140, "op": {"ref": "Menu", "component": "MenuUSS", "op": "Pause"}}   a bound operation (tools only)
//   ]}
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"
#include "engine/core/Type.h"

namespace eng {

class Replay {
public:
    // Limits a replay file is held to, checked as it is read.
    static constexpr uint64_t kMaxFrame = 1'000'000;     // about 4.6 hours at 60 frames a second
    static constexpr size_t kMaxEvents = 1'000'000;
    static constexpr size_t kMaxEventsPerFrame = 256;
    static constexpr int kMaxDepth = 16;                 // JSON nesting
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;
    static constexpr int kMaxPointerId = 1000;

    // Where a named on-screen control is, in window pixels (set by the runner from the UI).
    std::function<bool(const std::string& objectName, Vec2& centre)> locateControl;

    bool load(const std::string& path, std::string& error);
    // The same as load, from the file's text; `source` names it in messages.
    bool read(std::string_view text, const std::string& source, std::string& error);
    bool parse(const nlohmann::json& j, const std::string& source, std::string& error);
    // Feeds this frame's events into the engine's input (call before the frame runs).
    void apply(uint64_t frame);
    uint64_t lastFrame() const { return m_lastFrame; }
    // A recorded event that found nothing to act on (a control or operation that is not there) makes
    // the run fail: the first such message, or empty.
    const std::string& runError() const { return m_runError; }
    // Frames the recording asks to run (its "frames" key), or 0.
    int frames() const { return m_frames; }
    // The scene the recording starts in (its "scene" key), or empty.
    const std::string& scene() const { return m_scene; }

    // Recording (--record): the window's raw input by frame.
    void recordKey(uint64_t frame, Key k, bool down);
    void recordPointer(uint64_t frame, const PointerEvent& e);
    bool save(const std::string& path, std::string& error) const;

private:
    struct Event {
        std::string kind;
        std::string target;
        Key key = Key::Unknown;
        PointerEvent pointer;
        // A bound operation: object path, component type (may be empty), operation and its argument.
        std::string opComponent, opName;
        OpArg opArg;
    };
    void push(uint64_t frame, Event e);
    bool pointerAt(const std::string& name, PointerEvent::Kind kind, int id, uint64_t frame, Vec2& centre);
    void runFailure(std::string message);

    std::multimap<uint64_t, Event> m_events;
    struct HeldPointer {
        int id = 0;
        Vec2 position{0.f};
    };
    std::map<std::string, HeldPointer> m_heldPointers;  // named control → the replay pointer holding it
    int m_nextPointer = 20;                     // replay pointers stay clear of mouse (0) and fingers
    uint64_t m_lastFrame = 0;
    int m_frames = 0;
    std::string m_scene;
    std::string m_runError;
    std::map<uint64_t, size_t> m_perFrame;  // events read per frame, for the limit
    nlohmann::json m_recorded = nlohmann::json::array();
};

}  // namespace eng
