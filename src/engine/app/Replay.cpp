// Replay files: parsing with clear messages, and feeding events into the frame's input.
#include "engine/app/Replay.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace eng {

namespace {
SceneObject* findByPath(const std::string& path) {
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (SceneObject* r : activeScene().roots()) {
        if (r->name() != rootName || r->isDestroyed()) continue;
        if (slash == std::string::npos) return r;
        if (SceneObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}
}  // namespace

bool Replay::load(const std::string& path, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(f, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        error = path + ": malformed JSON: " + e.what();
        return false;
    }
    return parse(j, path, error);
}

bool Replay::parse(const nlohmann::json& j, const std::string& source, std::string& error) {
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        error = source + ": expected an object with an \"events\" array";
        return false;
    }
    if (j.contains("frames") && j["frames"].is_number_unsigned()) m_frames = j["frames"].get<int>();
    if (j.contains("scene") && j["scene"].is_string()) m_scene = j["scene"].get<std::string>();
    const auto& events = j["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        auto fail = [&](const std::string& what) {
            error = fmt::format("{}: /events/{}: {}", source, i, what);
            return false;
        };
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_unsigned())
            return fail("expected an object with a whole \"frame\" number");
        uint64_t frame = e["frame"].get<uint64_t>();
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
            if (!e.value("x", nlohmann::json()).is_number() || !e.value("y", nlohmann::json()).is_number())
                return fail("a pointer event needs numbers \"x\" and \"y\"");
            ev.kind = "pointer";
            ev.pointer.kind = k == "down" ? PointerEvent::Kind::Down : k == "move" ? PointerEvent::Kind::Move : PointerEvent::Kind::Up;
            ev.pointer.pointer = e.value("id", 0);
            ev.pointer.position = {e["x"].get<float>(), e["y"].get<float>()};
        }
        if (e.contains("op")) {
            if (!e["op"].is_object() || !e["op"].contains("ref") || !e["op"].contains("op"))
                return fail("\"op\" expects {\"ref\": path, \"component\": type, \"op\": name}");
            ev.kind = "op";
            ev.op = e["op"];
        }
        if (ev.kind.empty()) return fail("expected one of click, press, release, key, keyDown, keyUp, pointer, op");
        push(frame, std::move(ev));
    }
    return true;
}

void Replay::push(uint64_t frame, Event e) {
    m_lastFrame = std::max(m_lastFrame, frame + 1);
    m_events.emplace(frame, std::move(e));
}

bool Replay::pointerAt(const std::string& name, PointerEvent::Kind kind, int id, uint64_t frame) {
    Vec2 centre;
    if (!locateControl || !locateControl(name, centre)) {
        engine().log().error(fmt::format("replay frame {}: no on-screen control named \"{}\"", frame, name));
        return false;
    }
    engine().input().pushPointer({kind, id, centre});
    return true;
}

void Replay::apply(uint64_t frame) {
    auto [begin, end] = m_events.equal_range(frame);
    std::vector<Event> later;
    for (auto it = begin; it != end; ++it) {
        const Event& e = it->second;
        Input& in = engine().input();
        if (e.kind == "click") {
            int id = m_nextPointer++;
            if (pointerAt(e.target, PointerEvent::Kind::Down, id, frame)) {
                Event up{"upAt", e.target, Key::Unknown, {}, {}};
                up.pointer.pointer = id;
                later.push_back(up);
            }
        } else if (e.kind == "press") {
            int id = m_nextPointer++;
            if (pointerAt(e.target, PointerEvent::Kind::Down, id, frame)) m_heldPointers[e.target] = id;
        } else if (e.kind == "release" || e.kind == "upAt") {
            int id = e.kind == "upAt" ? e.pointer.pointer : m_heldPointers[e.target];
            pointerAt(e.target, PointerEvent::Kind::Up, id, frame);
            m_heldPointers.erase(e.target);
        } else if (e.kind == "key") {
            in.pushKey(e.key, true);
            later.push_back({"keyUp", {}, e.key, {}, {}});
        } else if (e.kind == "keyDown") {
            in.pushKey(e.key, true);
        } else if (e.kind == "keyUp") {
            in.pushKey(e.key, false);
        } else if (e.kind == "pointer") {
            in.pushPointer(e.pointer);
        } else if (e.kind == "op") {
            SceneObject* target = findByPath(e.op.value("ref", ""));
            Component* comp = nullptr;
            const TypeInfo* wanted = e.op.contains("component") && e.op["component"].is_string()
                                         ? TypeRegistry::get().findByName(e.op["component"].get<std::string>())
                                         : nullptr;
            std::string opName = e.op["op"].is_string() ? e.op["op"].get<std::string>() : "";
            if (target)
                for (auto& c : target->components())
                    if (!comp && (!wanted || c->type().isA(*wanted)) && c->type().findOp(opName)) comp = c.get();
            if (!comp) {
                engine().log().error(fmt::format("replay frame {}: no operation {}", frame, e.op.dump()));
                continue;
            }
            OpArg arg;
            if (e.op.contains("arg")) {
                auto& a = e.op["arg"];
                if (a.is_string()) arg = a.get<std::string>();
                else if (a.is_boolean()) arg = a.get<bool>();
                else if (a.is_number()) arg = a.get<float>();
            }
            invoke(Binding{comp->ref(), opName, arg});
        }
    }
    for (auto& e : later) push(frame + 1, std::move(e));
}

void Replay::recordKey(uint64_t frame, Key k, bool down) {
    m_recorded.push_back({{"frame", frame}, {down ? "keyDown" : "keyUp", keyName(k)}});
}

void Replay::recordPointer(uint64_t frame, const PointerEvent& e) {
    const char* kind = e.kind == PointerEvent::Kind::Down ? "down" : e.kind == PointerEvent::Kind::Move ? "move" : "up";
    m_recorded.push_back({{"frame", frame}, {"pointer", kind}, {"id", e.pointer}, {"x", e.position.x}, {"y", e.position.y}});
}

bool Replay::save(const std::string& path, std::string& error) const {
    std::ofstream f(path);
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    f << nlohmann::json{{"events", m_recorded}}.dump(1) << "\n";
    return true;
}

}  // namespace eng
