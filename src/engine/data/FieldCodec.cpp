// Field values to and from JSON, one case per kind of value; numbers are checked against the type
// they land in, so a scene cannot carry a value C++ would convert with undefined behaviour.
#include "engine/data/FieldCodec.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/math/Math.h"

namespace eng {

// Quotes the value as JSON, so the text "3" shows with its quotes and differs from the number 3.
// The replace handler swaps invalid UTF-8 for a substitute character, where the default would
// throw while an error message is being built.
std::string describeJson(const Json& j) {
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Keeps messages short: text over 40 bytes becomes its first 37 plus three dots, 40 in all.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    if (j.is_array()) return "an array " + s;
    if (j.is_object()) return "an object " + s;
    if (j.is_null()) return "null";
    return s;
}

// NaN and infinity fail the first test. The limit itself passes, while 1e39 does not; converting
// such a value to float would be undefined.
bool fitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX); }

namespace {

// For a value of the wrong kind or shape; values of the right kind but out of range go to
// failValue. Callers carry on as if the check had passed, so this must not return, and the throw
// holds to that even if an implementation of fail came back.
[[noreturn]] void expected(LoadContext& ctx, const char* what, const Json& j) {
    ctx.fail(std::string("expected ") + what + ", got " + describeJson(j));
    throw std::logic_error("LoadContext::fail returned");
}

// `what` is used only when the value is not a number; a number too large gets the fixed
// kFloatExpected text. The value is read as a double first so that the range can be tested before
// narrowing.
float readFloat(const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_number()) expected(ctx, what, j);
    double d = j.get<double>();
    if (!fitsFloat(d))
        ctx.failValue(std::string("expected ") + kFloatExpected + ", got " + describeJson(j));
    return static_cast<float>(d);
}

double readDouble(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) expected(ctx, "a number", j);
    double d = j.get<double>();
    if (!std::isfinite(d)) ctx.failValue("expected a finite number, got " + describeJson(j));
    return d;
}

// Whole and within 32 bits: 3 and 3.0 are fine; 2.5, 1e30 and 3000000000 are not.
int readInt(const Json& j, LoadContext& ctx) {
    constexpr long long kMin = std::numeric_limits<int32_t>::min();
    constexpr long long kMax = std::numeric_limits<int32_t>::max();
    const std::string range = "expected a whole number within 32 bits (-2147483648 to 2147483647), got ";
    // This test must come first, because is_number_integer() is also true for unsigned values, and
    // one above the signed 64-bit maximum would wrap when read as int64_t. Here 3000000000 is
    // compared as unsigned with 2147483647 and refused.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(kMax)) ctx.failValue(range + describeJson(j));
        return static_cast<int>(j.get<uint64_t>());
    }
    if (j.is_number_integer()) {
        long long v = j.get<int64_t>();
        if (v < kMin || v > kMax) ctx.failValue(range + describeJson(j));
        return static_cast<int>(v);
    }
    if (!j.is_number()) expected(ctx, "a whole number", j);
    double d = j.get<double>();
    // 3.0 equals its floor and passes, 2.5 does not. 1e30 is whole too, so it gets past this line
    // and is stopped by the range test below.
    if (!std::isfinite(d) || d != std::floor(d)) ctx.failValue("expected a whole number, got " + describeJson(j));
    // Both 32-bit limits are exact in a double, so the comparison has no rounding error. It has to
    // come before the cast, which is undefined for values out of range.
    if (d < static_cast<double>(kMin) || d > static_cast<double>(kMax)) ctx.failValue(range + describeJson(j));
    return static_cast<int>(d);
}

// Takes "#rrggbb", "#rrggbbaa", or an array of three or four numbers. "#ff8000" gives 255, 128, 0
// and the preset alpha 255, so about (1, 0.502, 0, 1). Array numbers are stored as they are,
// neither divided by 255 nor clamped to 0..1.
void readColour(Vec4& v, const Json& j, LoadContext& ctx, const char* what) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok = false;
        // The length picks the format, and sscanf must convert every pair: "#12zz00" stops after
        // one and is refused.
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3;
        if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4;
        if (!ok) expected(ctx, what, j);
        v = Vec4(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) expected(ctx, what, j);
    // The last element starts at 1, so a three-number array gives an opaque colour. The size test
    // above keeps the read within these four slots.
    float c[4] = {0, 0, 0, 1};
    readFloats(c, static_cast<int>(j.size()), j, ctx, what);
    v = Vec4(c[0], c[1], c[2], c[3]);
}

// Names must match exactly, including case. A value that is not a string skips the search and gets
// the same message, which lists the accepted names. The field is not touched on failure.
void readEnum(const ValueCodec& codec, void* value, const Json& j, LoadContext& ctx) {
    if (j.is_string())
        for (auto& e : codec.names)
            if (j.get<std::string>() == e.name) {
                codec.setEnum(value, e.value);
                return;
            }
    std::string names;
    for (auto& e : codec.names) names += (names.empty() ? "" : ", ") + std::string("\"") + e.name + "\"";
    ctx.fail("expected one of " + names + ", got " + describeJson(j));
}

// Null empties the handle at once. Any other value is passed to the loader, and the handle is
// filled when the callback runs, since the target may come later in the file.
void readHandle(const ValueCodec& codec, void* value, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        codec.setAnchor(value, nullptr);
        return;
    }
    // No handleType means a handle to the object itself; otherwise the handle points to a
    // component of that type.
    const TypeInfo* type = codec.handleType ? &codec.handleType() : nullptr;
    const ValueCodec* c = &codec;
    // The callback keeps the raw addresses of the codec and the handle, so both must stay where
    // they are until references are resolved. A target passed as null leaves the handle empty.
    ctx.requestRef(j, type, [c, value](SceneObject* o, Component* comp) {
        if (!c->handleType)
            c->setAnchor(value, o ? o->ref().anchorShared() : nullptr);
        else
            c->setAnchor(value, comp ? comp->ref().anchorShared() : nullptr);
    });
}

void readTemplate(const ValueCodec& codec, void* value, const Json& j, LoadContext& ctx) {
    std::shared_ptr<const Template>& into = *codec.templateAt(value);
    if (j.is_null()) {
        into = nullptr;
        return;
    }
    TemplateRef t = ctx.templateNamed(j);
    // Checked before it is stored, so a template this field refuses does not replace the one
    // already there.
    if (t && codec.checkTemplate)
        if (std::string problem = codec.checkTemplate(*t); !problem.empty()) ctx.fail(problem);
    into = std::move(t);
}

void readList(const ValueCodec& codec, void* value, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) expected(ctx, "an array", j);
    // Sized once before any element is read. Growing the list later could move the elements, and
    // handles inside them have given their addresses to requestRef.
    codec.resize(value, j.size());
    const ValueCodec& element = codec.element();
    for (size_t i = 0; i < j.size(); ++i) {
        std::string segment = std::to_string(i);  // (built this way: g++ 12 warns falsely on "/" + ...)
        segment.insert(segment.begin(), '/');
        // The index goes on the path while the element is read, so a fault in the third one is
        // reported below "/2".
        ctx.pushPath(std::move(segment));
        readValue(element, codec.at(value, i), j[i], ctx);
        ctx.popPath();
    }
}

// Goes through the keys of the JSON, not the members of the record, so a member that is not
// mentioned keeps the value it had.
void readRecord(const ValueCodec& codec, void* value, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) expected(ctx, "an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const RecordMember* found = nullptr;
        for (auto& m : *codec.members)
            if (m.name == it.key()) found = &m;
        // Pushed before the unknown-field test so that the error names the key itself. The line
        // after that test relies on fail not returning, as `found` would be null.
        ctx.pushPath("/" + it.key());
        if (!found) ctx.fail("unknown field \"" + it.key() + "\"");
        readValue(*found->codec, found->address(value), it.value(), ctx);
        ctx.popPath();
    }
}

// Writes null for a handle with no anchor, a marked anchor, or one with no object or component
// behind it. Otherwise it gives the target's path, plus the type name for a component handle.
Json writeHandle(const ValueCodec& codec, const void* value) {
    const auto& a = codec.getAnchor(value);
    if (!a || a->marked) return nullptr;
    if (!codec.handleType) return a->object ? Json{{"ref", pathOf(a->object)}} : Json(nullptr);
    if (!a->component) return nullptr;
    return Json{{"ref", pathOf(&a->component->object())}, {"component", a->component->type().name}};
}

// "ref" is written even without a target, as null, so the operation still shows. "arg" is left out
// when the argument holds none of the three types below.
Json writeBinding(const Binding& v) {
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

}  // namespace

// `out` must have room for n floats in a row; readValue passes the address of a vector's x and
// relies on y and z following it. Elements are stored as they are read, so a failure part way
// leaves the earlier ones written.
void readFloats(float* out, int n, const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != static_cast<size_t>(n)) expected(ctx, what, j);
    for (int i = 0; i < n; ++i) {
        // Reported against the whole array, before the index is pushed: [1, "a", 3] fails at the
        // array's own path, while [1, 1e39, 3] fails in readFloat at "/1".
        if (!j[i].is_number()) expected(ctx, what, j);
        std::string segment = std::to_string(i);
        segment.insert(segment.begin(), '/');
        ctx.pushPath(std::move(segment));
        out[i] = readFloat(j[i], ctx, what);
        ctx.popPath();
    }
}

// The casts are unchecked, so codec.kind must match the real type behind `value`. Lists and
// records come back here for each element or member, so nested values follow the same rules. A
// failure leaves through ctx by exception.
void readValue(const ValueCodec& codec, void* value, const Json& j, LoadContext& ctx) {
    switch (codec.kind) {
        case ValueKind::Float: *static_cast<float*>(value) = readFloat(j, ctx, codec.expected); return;
        case ValueKind::Double: *static_cast<double*>(value) = readDouble(j, ctx); return;
        case ValueKind::Int: *static_cast<int*>(value) = readInt(j, ctx); return;
        case ValueKind::Bool:
            if (!j.is_boolean()) expected(ctx, codec.expected, j);
            *static_cast<bool*>(value) = j.get<bool>();
            return;
        case ValueKind::Text:
            if (!j.is_string()) expected(ctx, codec.expected, j);
            *static_cast<std::string*>(value) = j.get<std::string>();
            return;
        case ValueKind::Vec2: readFloats(&static_cast<Vec2*>(value)->x, 2, j, ctx, codec.expected); return;
        case ValueKind::Vec3: readFloats(&static_cast<Vec3*>(value)->x, 3, j, ctx, codec.expected); return;
        case ValueKind::Colour: readColour(*static_cast<Vec4*>(value), j, ctx, codec.expected); return;
        case ValueKind::Rotation: {
            // The file holds three angles and the field a Quat, so they are read into a temporary
            // and converted only once all three have passed.
            Vec3 e;
            readFloats(&e.x, 3, j, ctx, codec.expected);
            *static_cast<Quat*>(value) = eulerDeg(e);
            return;
        }
        case ValueKind::Enum: readEnum(codec, value, j, ctx); return;
        case ValueKind::Handle: readHandle(codec, value, j, ctx); return;
        case ValueKind::Template: readTemplate(codec, value, j, ctx); return;
        case ValueKind::Sprite:
            // Null clears the path, which writeValue turns back into null; anything else goes
            // through the loader's assetPath.
            static_cast<SpriteAsset*>(value)->path = j.is_null() ? "" : ctx.assetPath(j, "sprite");
            return;
        case ValueKind::Clip:
            static_cast<ClipAsset*>(value)->path = j.is_null() ? "" : ctx.assetPath(j, "clip");
            return;
        case ValueKind::Binding: ctx.requestBinding(j, *static_cast<Binding*>(value)); return;
        case ValueKind::List: readList(codec, value, j, ctx); return;
        case ValueKind::Record: readRecord(codec, value, j, ctx); return;
    }
}

// The counterpart of readValue, with the same need for codec.kind to match the type behind
// `value`. Colours come out as four numbers even if they were read from "#rrggbb", and rotations
// as three angles worked out from the Quat.
Json writeValue(const ValueCodec& codec, const void* value) {
    switch (codec.kind) {
        case ValueKind::Float: return *static_cast<const float*>(value);
        case ValueKind::Double: return *static_cast<const double*>(value);
        case ValueKind::Int: return *static_cast<const int*>(value);
        case ValueKind::Bool: return *static_cast<const bool*>(value);
        case ValueKind::Text: return *static_cast<const std::string*>(value);
        case ValueKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(value);
            return Json::array({v.x, v.y});
        }
        case ValueKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(value);
            return Json::array({v.x, v.y, v.z});
        }
        case ValueKind::Colour: {
            const Vec4& v = *static_cast<const Vec4*>(value);
            return Json::array({v.x, v.y, v.z, v.w});
        }
        case ValueKind::Rotation: {
            Vec3 e = toEulerDeg(*static_cast<const Quat*>(value));
            return Json::array({e.x, e.y, e.z});
        }
        case ValueKind::Enum: {
            long long v = codec.getEnum(value);
            for (auto& e : codec.names)
                if (e.value == v) return e.name;
            // A value without a name in the table is written as its number, so it still shows in
            // the output.
            return v;
        }
        case ValueKind::Handle: return writeHandle(codec, value);
        case ValueKind::Template: {
            // The accessor takes a non-const pointer because reading shares it; nothing is changed
            // through it here. The list and record cases cast for the same reason.
            const auto& t = *codec.templateAt(const_cast<void*>(value));
            // Only the name is written, not the template's contents. Both branches must be Json
            // for the conditional to have one type.
            return t ? Json{{"template", t->name()}} : Json(nullptr);
        }
        case ValueKind::Sprite: {
            const auto& s = *static_cast<const SpriteAsset*>(value);
            return s.empty() ? Json(nullptr) : Json{{"sprite", s.path}};
        }
        case ValueKind::Clip: {
            const auto& s = *static_cast<const ClipAsset*>(value);
            return s.empty() ? Json(nullptr) : Json{{"clip", s.path}};
        }
        case ValueKind::Binding: return writeBinding(*static_cast<const Binding*>(value));
        case ValueKind::List: {
            Json a = Json::array();
            const ValueCodec& element = codec.element();
            for (size_t i = 0, n = codec.size(value); i < n; ++i)
                a.push_back(writeValue(element, codec.at(const_cast<void*>(value), i)));
            return a;
        }
        case ValueKind::Record: {
            Json o = Json::object();
            for (auto& m : *codec.members) o[m.name] = writeValue(*m.codec, m.address(const_cast<void*>(value)));
            return o;
        }
    }
    // Reached only if `kind` holds a value outside the cases above.
    return nullptr;
}

void readField(const FieldInfo& f, Component& c, const Json& j, LoadContext& ctx) {
    // Must come before readValue, because handles, templates, sprites and clips accept null there
    // as "none". This is the one place where `required` is enforced; a field missing from the JSON
    // does not pass through here.
    if (f.required && j.is_null()) ctx.failValue("a value is required here, got null");
    readValue(*f.codec, f.at(c), j, ctx);
}

Json writeField(const FieldInfo& f, const Component& c) { return writeValue(*f.codec, f.at(c)); }

}  // namespace eng
