// Codecs that need more than a line, bindings and helpers for messages.
#include "engine/core/Reflect.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace eng {

std::string describeJson(const Json& j) {
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    if (j.is_array()) return "an array " + s;
    if (j.is_object()) return "an object " + s;
    if (j.is_null()) return "null";
    return s;
}

std::string pathOf(const SceneObject* o) { return o ? o->path() : std::string(); }

void remapAnchor(std::shared_ptr<detail::Anchor>& a, const RefRemap& remap) {
    if (!a) return;
    auto it = remap.find(a.get());
    if (it != remap.end()) a = it->second;
}

void Codec<Vec4>::read(Vec4& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3;
        if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4;
        if (!ok) ctx.fail(std::string("expected ") + expected() + ", got " + describeJson(j));
        v = Vec4(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.fail(std::string("expected ") + expected() + ", got " + describeJson(j));
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.fail(std::string("expected ") + expected() + ", got " + describeJson(j));
        c[i] = j[i].get<float>();
    }
    v = Vec4(c[0], c[1], c[2], c[3]);
}

void Codec<Quat>::read(Quat& v, const Json& j, LoadContext& ctx) {
    Vec3 e;
    VecCodec<3>::readInto(&e.x, j, ctx, expected());
    v = eulerDeg(e);
}

Json Codec<Quat>::write(const Quat& v) {
    Vec3 e = toEulerDeg(v);
    return Json::array({e.x, e.y, e.z});
}

Json Codec<Binding>::write(const Binding& v) {
    Json o = Json::object();
    if (v.target) {
        o["ref"] = pathOf(&v.target->object());
        o["component"] = v.target->type().name;
    } else {
        o["ref"] = nullptr;
    }
    o["op"] = v.op;
    if (std::holds_alternative<std::string>(v.arg)) o["arg"] = std::get<std::string>(v.arg);
    if (std::holds_alternative<float>(v.arg)) o["arg"] = std::get<float>(v.arg);
    if (std::holds_alternative<bool>(v.arg)) o["arg"] = std::get<bool>(v.arg);
    return o;
}

bool invoke(const Binding& b) {
    Component* target = b.target.get();
    if (!target || target->isDestroyed()) return false;
    const OpInfo* op = target->type().findOp(b.op);
    if (!op) {
        engine().log().error("no operation \"" + b.op + "\" on " + target->type().name);
        return false;
    }
    // A click on the first frame of a level comes before step 2: the target's first frame runs first.
    engine().ensureFirstFrame(*target);
    if (target->isDestroyed()) return false;
    return engine().guarded(*target, op->name, [&] { op->call(*target, b.arg); });
}

void invokeAll(const std::vector<Binding>& bindings) {
    auto copy = bindings;  // an operation may change the list it came from
    for (auto& b : copy) invoke(b);
}

}  // namespace eng
