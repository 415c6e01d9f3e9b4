// Replay files: parsing with clear messages, and feeding events into the frame's input.
#include "engine/app/Replay.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

namespace {
// Turns replay JSON into events keyed by frame and feeds them to the engine as the run reaches
// each frame. load() checks the file, read() guards the JSON parse, and parse() validates each
// event and queues it with push(). apply() has to be called before each frame runs, with no frame
// left out; it looks up controls and objects by name at that moment and queues the second half of
// a click or key tap for the next frame. Events without a target go to runFailure() and the replay
// continues. Recording builds the same JSON for save().
SceneObject* findByPath(const std::string& path) {
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (SceneObject* r : activeScene().roots()) {
        if (r->name() != rootName || r->isDestroyed()) continue;
        if (slash == std::string::npos) return r;
        // Roots may share a name, so a missing child moves the search on to the next root. For
        // "Menu/Panel/Ok" the root is "Menu" and the child path "Panel/Ok".
        if (SceneObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}
}  // namespace

namespace {

// Thrown by the parser's callback: nesting deeper than a replay ever needs.
struct TooDeep {};

bool finiteNumber(const nlohmann::json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// A whole number in [0, max], from any JSON number that holds one exactly.
bool wholeInRange(const nlohmann::json& j, uint64_t max, uint64_t& out) {
    // The parser stores 30 as an unsigned integer, which is compared without rounding; 30.0 is a
    // floating-point value and takes the path below.
    if (j.is_number_unsigned()) {
        out = j.get<uint64_t>();
        return out <= max;
    }
    if (j.is_number_integer()) return false;  // negative
    if (!finiteNumber(j)) return false;
    const double d = j.get<double>();
    // The range is tested before the cast, because converting a double that does not fit the
    // integer type is undefined. 30.0 passes; 30.5 differs from its floor and fails.
    if (d < 0 || d > static_cast<double>(max) || d != std::floor(d)) return false;
    out = static_cast<uint64_t>(d);
    return true;
}

}  // namespace

bool Replay::load(const std::string& path, std::string& error) {
    // A FIFO or a device would block the game or never end: only regular files are read.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = path + ": cannot be read";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = path + ": is not a regular file";
        return false;
    }
    // Tested before reading, so an oversized file is not pulled into memory. read() tests again
    // for text that did not come through load().
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        error = fmt::format("{}: larger than the {} MB a replay may have", path, kMaxFileBytes >> 20);
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return read(text, path, error);
}

// Changes nothing in the replay itself until the whole text has parsed and parse() takes over.
bool Replay::read(std::string_view text, const std::string& source, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = fmt::format("{}: larger than the {} MB a replay may have", source, kMaxFileBytes >> 20);
        return false;
    }
    nlohmann::json j;
    try {
        // The callback sees every value as it is read, so a deep nesting is refused before it is built.
        j = nlohmann::json::parse(
            text,
            [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                // Throws because returning false would only discard this value and let the parse
                // go on. Depth 16 passes, 17 stops it.
                if (depth > kMaxDepth) throw TooDeep{};
                return true;
            },
            true, true);
    } catch (const TooDeep&) {
        error = fmt::format("{}: nested deeper than {} levels", source, kMaxDepth);
        return false;
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from nlohmann's general exception, so this handler has to stay above
        // the one for numbers out of range.
        error = source + ": malformed JSON: " + e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        // 1e999 and the like: the lexer reads the number, the value does not fit a double.
        error = source + ": a number out of range: " + e.what();
        return false;
    }
    return parse(j, source, error);
}

// Events are queued as they are checked and earlier ones are not cleared, so a failure leaves
// those before the bad event in place. runGame() gives up the whole replay in that case.
bool Replay::parse(const nlohmann::json& j, const std::string& source, std::string& error) {
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        error = source + ": expected an object with an \"events\" array";
        return false;
    }
    if (j.contains("frames")) {
        uint64_t frames = 0;
        if (!wholeInRange(j["frames"], kMaxFrame, frames)) {
            error = fmt::format("{}: /frames: expected a whole number of frames from 0 to {}", source, kMaxFrame);
            return false;
        }
        m_frames = static_cast<int>(frames);
    }
    if (j.contains("scene")) {
        if (!j["scene"].is_string()) {
            error = source + ": /scene: expected a scene name";
            return false;
        }
        m_scene = j["scene"].get<std::string>();
    }
    const auto& events = j["events"];
    if (events.size() > kMaxEvents) {
        error = fmt::format("{}: /events: more than {} events", source, kMaxEvents);
        return false;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        // Returns false so that a check can set the message and leave in one statement. Indexes
        // count from 0: the first event is /events/0.
        auto fail = [&](const std::string& what) {
            error = fmt::format("{}: /events/{}: {}", source, i, what);
            return false;
        };
        uint64_t frame = 0;
        if (!e.is_object() || !e.contains("frame") || !wholeInRange(e["frame"], kMaxFrame, frame))
            return fail(fmt::format("expected an object with a whole \"frame\" number from 0 to {}", kMaxFrame));
        // Counts only events read from the file; the releases apply() adds go through push() and
        // do not use up the limit. The 256th event on a frame passes, the 257th fails.
        if (++m_perFrame[frame] > kMaxEventsPerFrame)
            return fail(fmt::format("more than {} events on frame {}", kMaxEventsPerFrame, frame));
        // An event ends up with one kind. If it has keys for several, the last one checked below
        // wins, so "click" together with "key" acts as a key tap.
        Event ev;
        for (const char* kind : {"click", "press", "release"})
            if (e.contains(kind)) {
                if (!e[kind].is_string()) return fail(std::string("\"") + kind + "\" expects an object name");
                ev.kind = kind;
                ev.target = e[kind].get<std::string>();
            }
        for (const char* kind : {"key", "keyDown", "keyUp"})
            if (e.contains(kind)) {
                if (!e[kind].is_string() || keyFromName(e[kind].get<std::string>()) == Key::Unknown)
                    return fail(std::string("\"") + kind + "\" expects a key name such as \"space\" or \"r\"");
                ev.kind = kind;
                ev.key = keyFromName(e[kind].get<std::string>());
            }
        if (e.contains("pointer")) {
            std::string k = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
            if (k != "down" && k != "move" && k != "up") return fail("\"pointer\" expects \"down\", \"move\" or \"up\"");
            if (!e.contains("x") || !e.contains("y") || !finiteNumber(e["x"]) || !finiteNumber(e["y"]) ||
                std::fabs(e["x"].get<double>()) > 1e6 || std::fabs(e["y"].get<double>()) > 1e6)
                return fail("a pointer event needs numbers \"x\" and \"y\" (window pixels)");
            // Without "id" the event uses pointer 0, the mouse.
            uint64_t id = 0;
            if (e.contains("id") && !wholeInRange(e["id"], kMaxPointerId, id))
                return fail(fmt::format("\"id\" expects a whole pointer number from 0 to {}", kMaxPointerId));
            ev.kind = "pointer";
            ev.pointer.kind = k == "down" ? PointerEvent::Kind::Down : k == "move" ? PointerEvent::Kind::Move : PointerEvent::Kind::Up;
            ev.pointer.pointer = static_cast<int>(id);
            ev.pointer.position = {e["x"].get<float>(), e["y"].get<float>()};
        }
        if (e.contains("op")) {
            const auto& op = e["op"];
            const char* shape = "\"op\" expects {\"ref\": path, \"component\": type, \"op\": name, \"arg\": value}";
            if (!op.is_object() || !op.contains("ref") || !op["ref"].is_string() || !op.contains("op") ||
                !op["op"].is_string() || (op.contains("component") && !op["component"].is_string()))
                return fail(shape);
            ev.kind = "op";
            ev.target = op["ref"].get<std::string>();
            ev.opName = op["op"].get<std::string>();
            ev.opComponent = op.value("component", std::string());
            if (op.contains("arg")) {
                const auto& a = op["arg"];
                // Without "arg" opArg keeps its default value. The limit on numbers lies just
                // under the largest float, so the conversion cannot give infinity.
                if (a.is_string()) ev.opArg = a.get<std::string>();
                else if (a.is_boolean()) ev.opArg = a.get<bool>();
                else if (finiteNumber(a) && std::fabs(a.get<double>()) <= 3.4e38) ev.opArg = a.get<float>();
                else return fail("\"arg\" expects text, a flag or a finite number");
            }
        }
        // Keys that are not known are otherwise ignored, so a misspelt kind such as "clik" is
        // caught here, by the kind still being empty.
        if (ev.kind.empty()) return fail("expected one of click, press, release, key, keyDown, keyUp, pointer, op");
        push(frame, std::move(ev));
    }
    return true;
}

void Replay::runFailure(std::string message) {
    // Logged before the move below, which may leave `message` empty. Every failure reaches the
    // log, but only the first is kept for runError().
    engine().log().error(message);
    if (m_runError.empty()) m_runError = std::move(message);
}

void Replay::push(uint64_t frame, Event e) {
    // One past the event's frame, which leaves room for the release that a click or key tap adds:
    // an event on frame 30 gives 31.
    m_lastFrame = std::max(m_lastFrame, frame + 1);
    // A multimap keeps equal keys in insertion order, so events on one frame play back in the
    // order of the file.
    m_events.emplace(frame, std::move(e));
}

bool Replay::pointerAt(const std::string& name, PointerEvent::Kind kind, int id, uint64_t frame, Vec2& centre) {
    // Calling an empty std::function throws, so a replay without a locator is reported as a
    // control that was not found. On success `centre` also goes back to the caller, which keeps it
    // for the lift.
    if (!locateControl || !locateControl(name, centre)) {
        runFailure(fmt::format("replay frame {}: no on-screen control named \"{}\"", frame, name));
        return false;
    }
    engine().input().pushPointer({kind, id, centre});
    return true;
}

void Replay::apply(uint64_t frame) {
    auto [begin, end] = m_events.equal_range(frame);
    // Held back until the loop is over: an event for the next frame inserted now could land before
    // `end` and be played in this frame.
    std::vector<Event> later;
    for (auto it = begin; it != end; ++it) {
        const Event& e = it->second;
        Input& in = engine().input();
        Vec2 centre;
        if (e.kind == "click" || e.kind == "press") {
            // Each click or press gets a fresh pointer id, so several can be down at once without
            // being mixed up.
            const int id = m_nextPointer++;
            if (!pointerAt(e.target, PointerEvent::Kind::Down, id, frame, centre)) continue;
            if (e.kind == "press") {
                m_heldPointers[e.target] = {id, centre};
                continue;
            }
            // The finger lifts where it went down, a frame later, whatever the press did meanwhile
            // (a click that changes the scene lifts over the next scene's screen).
            Event up{"upAt", e.target, Key::Unknown, {}, {}, {}, {}};
            up.pointer = {PointerEvent::Kind::Up, id, centre};
            later.push_back(up);
        } else if (e.kind == "upAt") {
            in.pushPointer(e.pointer);
        } else if (e.kind == "release") {
            // Lifts the same pointer at the place it was pressed, so the control may have moved or
            // gone since.
            if (auto held = m_heldPointers.find(e.target); held != m_heldPointers.end()) {
                in.pushPointer({PointerEvent::Kind::Up, held->second.id, held->second.position});
                m_heldPointers.erase(held);
            } else {
                // Nothing was pressed under this name, so pointer 0 is lifted over the control
                // where it is now, and a missing control is a failure.
                pointerAt(e.target, PointerEvent::Kind::Up, 0, frame, centre);
            }
        } else if (e.kind == "key") {
            in.pushKey(e.key, true);
            // The tap's other half is an ordinary keyUp on the next frame, so the key is down for
            // one whole frame.
            later.push_back({"keyUp", {}, e.key, {}, {}, {}, {}});
        } else if (e.kind == "keyDown") {
            in.pushKey(e.key, true);
        } else if (e.kind == "keyUp") {
            in.pushKey(e.key, false);
        } else if (e.kind == "pointer") {
            in.pushPointer(e.pointer);
        } else if (e.kind == "op") {
            SceneObject* target = findByPath(e.target);
            Component* comp = nullptr;
            const TypeInfo* wanted = e.opComponent.empty() ? nullptr : TypeRegistry::get().findByName(e.opComponent);
            // `wanted` is null both when no component was named and when the name is unknown. Only
            // the first may search all components; an unknown name leaves `comp` null and is
            // reported below. `!comp` in the loop keeps the first match.
            if (target && (e.opComponent.empty() || wanted))
                for (auto& c : target->components())
                    if (!comp && (!wanted || c->type().isA(*wanted)) && c->type().findOp(e.opName)) comp = c.get();
            if (!comp) {
                runFailure(fmt::format("replay frame {}: no operation {} on {}{}", frame, e.opName, e.target,
                                       e.opComponent.empty() ? "" : " (" + e.opComponent + ")"));
                continue;
            }
            invoke(Binding{comp->ref(), e.opName, e.opArg});
        }
    }
    // A frame is fed once: its events go, so a long replay's memory does not grow with the clicks
    // it made (each adds its release a frame later).
    m_events.erase(begin, end);
    // Has to follow the erase. With frame 30 playing and the next event on 35, `end` points at 35;
    // a release inserted at 31 would fall inside the erased range and be lost.
    for (auto& e : later) push(frame + 1, std::move(e));
}

void Replay::recordKey(uint64_t frame, Key k, bool down) {
    // A braced list of pairs that each start with a string becomes a JSON object. Down and up are
    // recorded separately, not as a "key" tap, so the time a key was held survives.
    m_recorded.push_back({{"frame", frame}, {down ? "keyDown" : "keyUp", keyName(k)}});
}

void Replay::recordPointer(uint64_t frame, const PointerEvent& e) {
    const char* kind = e.kind == PointerEvent::Kind::Down ? "down" : e.kind == PointerEvent::Kind::Move ? "move" : "up";
    // Same keys as parse() reads for a "pointer" event, so a recording plays back by position and
    // does not depend on control names.
    m_recorded.push_back({{"frame", frame}, {"pointer", kind}, {"id", e.pointer}, {"x", e.position.x}, {"y", e.position.y}});
}

bool Replay::save(const std::string& path, std::string& error) const {
    std::ofstream f(path);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    // Only "events" is written. Without "scene" and "frames", a replay of this file starts in the
    // scene from the command line or the first one, and a headless run takes its length from the
    // last event.
    f << nlohmann::json{{"events", m_recorded}}.dump(1) << "\n";
    return true;
}

}  // namespace eng
