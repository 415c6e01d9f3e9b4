// The field and operation registry of component types: one list per type serves scene loading,
// template copies, the state dump and the bindings of buttons, trigger events and timed calls.
//
//   class Key final : public Component { ... static void reflect(Reflector<Key>& r); };
//   ENG_COMPONENT(Key, Component)        // in Key.cpp, at namespace scope
//   void Key::reflect(Reflector<Key>& r) { r.field("jumpForce", &Key::jumpForce).op("Open", &Key::Open); }
#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Type.h"
#include "engine/math/Types.h"

namespace eng {

using Json = nlohmann::json;

// An asset named by its path relative to assets/ (checked when loaded; it cannot leave assets/).
struct SpriteAsset {
    std::string path;
    bool empty() const { return path.empty(); }
};
struct ClipAsset {
    std::string path;
    bool empty() const { return path.empty(); }
};

// A bound operation: a target component, an operation of its type, one optional argument.
struct Binding {
    Ref<Component> target;
    std::string op;
    OpArg arg;
};
// Calls the operation; false when the target is gone or has no such operation.
bool invoke(const Binding& b);
void invokeAll(const std::vector<Binding>& bindings);

// What a field's reader may ask of the loader. Errors name the file and JSON path of the value.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    [[noreturn]] virtual void fail(const std::string& what) = 0;
    // The JSON path below the field being read ("/2", "/clip").
    virtual void pushPath(std::string segment) = 0;
    virtual void popPath() = 0;
    // References are resolved after every object of the file exists; assign is called then.
    virtual void requestRef(const Json& j, const TypeInfo* componentType,
                            std::function<void(SceneObject*, Component*)> assign) = 0;
    // A binding's operation is checked against its target's type once the target is known.
    virtual void requestBinding(const Json& j, Binding& into) = 0;
    virtual TemplateRef templateNamed(const Json& j) = 0;
    virtual std::string assetPath(const Json& j, const char* key) = 0;
};

std::string describeJson(const Json& j);  // for "got ..." in messages
std::string pathOf(const SceneObject* o);

// ---- enums by name: provide `std::span<const EnumEntry<E>> enumEntries(E)` next to the enum ----
template <class E>
struct EnumEntry {
    E value;
    const char* name;
};
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { enumEntries(e); };

template <class R>
class RecordReflector;
template <class R>
concept Record = requires(RecordReflector<R>& r) { R::reflect(r); };

template <class V, class = void>
struct Codec;

// ---- codecs ----
#define ENG_SIMPLE_CODEC(TYPE, EXPECTED, CHECK, GET)                                   \
    template <>                                                                        \
    struct Codec<TYPE> {                                                               \
        static const char* expected() { return EXPECTED; }                             \
        static void read(TYPE& v, const Json& j, LoadContext& ctx) {                   \
            if (!(CHECK)) ctx.fail(std::string("expected ") + EXPECTED + ", got " + describeJson(j)); \
            v = GET;                                                                   \
        }                                                                              \
        static Json write(const TYPE& v) { return v; }                                 \
        static void remap(TYPE&, const RefRemap&) {}                                   \
    };
ENG_SIMPLE_CODEC(float, "a number", j.is_number(), j.get<float>())
ENG_SIMPLE_CODEC(double, "a number", j.is_number(), j.get<double>())
ENG_SIMPLE_CODEC(int, "a whole number", j.is_number_integer() || (j.is_number() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))), static_cast<int>(j.get<double>()))
ENG_SIMPLE_CODEC(bool, "true or false", j.is_boolean(), j.get<bool>())
ENG_SIMPLE_CODEC(std::string, "a text", j.is_string(), j.get<std::string>())
#undef ENG_SIMPLE_CODEC

template <int N>
struct VecCodec {
    static void readInto(float* out, const Json& j, LoadContext& ctx, const char* expected) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            ctx.fail(std::string("expected ") + expected + ", got " + describeJson(j));
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) ctx.fail(std::string("expected ") + expected + ", got " + describeJson(j));
            out[i] = j[i].get<float>();
        }
    }
};
template <>
struct Codec<Vec2> {
    static const char* expected() { return "an array of 2 numbers"; }
    static void read(Vec2& v, const Json& j, LoadContext& ctx) { VecCodec<2>::readInto(&v.x, j, ctx, expected()); }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void remap(Vec2&, const RefRemap&) {}
};
template <>
struct Codec<Vec3> {
    static const char* expected() { return "an array of 3 numbers"; }
    static void read(Vec3& v, const Json& j, LoadContext& ctx) { VecCodec<3>::readInto(&v.x, j, ctx, expected()); }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void remap(Vec3&, const RefRemap&) {}
};
// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Vec4> {
    static const char* expected() { return "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")"; }
    static void read(Vec4& v, const Json& j, LoadContext& ctx);
    static Json write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void remap(Vec4&, const RefRemap&) {}
};
// Rotations are written as Euler angles in degrees (z, then x, then y).
template <>
struct Codec<Quat> {
    static const char* expected() { return "an array of 3 angles in degrees"; }
    static void read(Quat& v, const Json& j, LoadContext& ctx);
    static Json write(const Quat& v);
    static void remap(Quat&, const RefRemap&) {}
};

template <class E>
struct Codec<E, std::enable_if_t<NamedEnum<E>>> {
    static const char* expected() { return "a name"; }
    static void read(E& v, const Json& j, LoadContext& ctx) {
        auto entries = enumEntries(E{});
        if (j.is_string())
            for (auto& e : entries)
                if (j.get<std::string>() == e.name) {
                    v = e.value;
                    return;
                }
        std::string names;
        for (auto& e : entries) names += (names.empty() ? "" : ", ") + std::string("\"") + e.name + "\"";
        ctx.fail("expected one of " + names + ", got " + describeJson(j));
    }
    static Json write(const E& v) {
        for (auto& e : enumEntries(E{}))
            if (e.value == v) return e.name;
        return static_cast<int>(v);
    }
    static void remap(E&, const RefRemap&) {}
};

void remapAnchor(std::shared_ptr<detail::Anchor>& a, const RefRemap& remap);

// {"ref": "Canvas/ScoreText"} or {"ref": "Player", "component": "PlayerController"}; null for none.
template <class T>
struct Codec<Ref<T>> {
    static const char* expected() { return "a reference ({\"ref\": \"path\"})"; }
    static void read(Ref<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        const TypeInfo* type = nullptr;
        if constexpr (!std::is_same_v<T, SceneObject>) type = &typeOf<T>();
        ctx.requestRef(j, type, [&v](SceneObject* o, Component* c) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                v = o ? o->ref() : Ref<SceneObject>();
            } else {
                v = c ? Ref<T>(static_cast<T*>(c)) : Ref<T>();
            }
        });
    }
    static Json write(const Ref<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return Json{{"ref", pathOf(v.get())}};
        } else {
            return Json{{"ref", pathOf(&v->object())}, {"component", v->type().name}};
        }
    }
    static void remap(Ref<T>& v, const RefRemap& m) {
        auto a = v.anchorShared();
        remapAnchor(a, m);
        v = Ref<T>::fromAnchor(a);
    }
};

template <>
struct Codec<TemplateRef> {
    static const char* expected() { return "a template ({\"template\": \"Name\"})"; }
    static void read(TemplateRef& v, const Json& j, LoadContext& ctx) { v = j.is_null() ? nullptr : ctx.templateNamed(j); }
    static Json write(const TemplateRef& v) { return v ? Json{{"template", v->name()}} : Json(nullptr); }
    static void remap(TemplateRef&, const RefRemap&) {}
};
template <>
struct Codec<SpriteAsset> {
    static const char* expected() { return "a sprite ({\"sprite\": \"path.png\"})"; }
    static void read(SpriteAsset& v, const Json& j, LoadContext& ctx) { v.path = j.is_null() ? "" : ctx.assetPath(j, "sprite"); }
    static Json write(const SpriteAsset& v) { return v.empty() ? Json(nullptr) : Json{{"sprite", v.path}}; }
    static void remap(SpriteAsset&, const RefRemap&) {}
};
template <>
struct Codec<ClipAsset> {
    static const char* expected() { return "a sound ({\"clip\": \"path.wav\"})"; }
    static void read(ClipAsset& v, const Json& j, LoadContext& ctx) { v.path = j.is_null() ? "" : ctx.assetPath(j, "clip"); }
    static Json write(const ClipAsset& v) { return v.empty() ? Json(nullptr) : Json{{"clip", v.path}}; }
    static void remap(ClipAsset&, const RefRemap&) {}
};
template <>
struct Codec<Binding> {
    static const char* expected() { return "a binding ({\"ref\": \"path\", \"component\": \"Type\", \"op\": \"Name\"})"; }
    static void read(Binding& v, const Json& j, LoadContext& ctx) { ctx.requestBinding(j, v); }
    static Json write(const Binding& v);
    static void remap(Binding& v, const RefRemap& m) {
        auto a = v.target.anchorShared();
        remapAnchor(a, m);
        v.target = Ref<Component>::fromAnchor(a);
    }
};

template <class V>
struct Codec<std::vector<V>> {
    static const char* expected() { return "an array"; }
    static void read(std::vector<V>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail(std::string("expected an array, got ") + describeJson(j));
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string segment = std::to_string(i);  // (built this way: g++ 12 warns falsely on "/" + ...)
            segment.insert(segment.begin(), '/');
            ctx.pushPath(std::move(segment));
            Codec<V>::read(v[i], j[i], ctx);
            ctx.popPath();
        }
    }
    static Json write(const std::vector<V>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(Codec<V>::write(e));
        return a;
    }
    static void remap(std::vector<V>& v, const RefRemap& m) {
        for (auto& e : v) Codec<V>::remap(e, m);
    }
};

// Nested records (a list of sound entries): `static void reflect(RecordReflector<R>&)`.
template <class R>
class RecordReflector {
public:
    struct Member {
        std::string name;
        std::function<void(R&, const Json&, LoadContext&)> read;
        std::function<Json(const R&)> write;
        std::function<void(R&, const RefRemap&)> remap;
    };
    template <class V>
    RecordReflector& field(const char* name, V R::*member) {
        m_members.push_back({name, [member](R& r, const Json& j, LoadContext& c) { Codec<V>::read(r.*member, j, c); },
                             [member](const R& r) { return Codec<V>::write(r.*member); },
                             [member](R& r, const RefRemap& m) { Codec<V>::remap(r.*member, m); }});
        return *this;
    }
    const std::vector<Member>& members() const { return m_members; }

private:
    std::vector<Member> m_members;
};

template <class R>
const RecordReflector<R>& recordInfo() {
    static RecordReflector<R> info = [] {
        RecordReflector<R> r;
        R::reflect(r);
        return r;
    }();
    return info;
}

template <class R>
struct Codec<R, std::enable_if_t<Record<R>>> {
    static const char* expected() { return "an object"; }
    static void read(R& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.fail(std::string("expected an object, got ") + describeJson(j));
        auto& info = recordInfo<R>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const typename RecordReflector<R>::Member* found = nullptr;
            for (auto& m : info.members())
                if (m.name == it.key()) found = &m;
            ctx.pushPath("/" + it.key());
            if (!found) ctx.fail("unknown field \"" + it.key() + "\"");
            found->read(v, it.value(), ctx);
            ctx.popPath();
        }
    }
    static Json write(const R& v) {
        Json o = Json::object();
        for (auto& m : recordInfo<R>().members()) o[m.name] = m.write(v);
        return o;
    }
    static void remap(R& v, const RefRemap& map) {
        for (auto& m : recordInfo<R>().members()) m.remap(v, map);
    }
};

// ---- the per-type registration ----
template <class T>
class Reflector {
public:
    explicit Reflector(TypeInfo& t) : m_type(t) {}

    template <class V>
    Reflector& field(const char* name, V T::*member) {
        FieldInfo f;
        f.name = name;
        f.expected = Codec<V>::expected();
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) { Codec<V>::read(static_cast<T&>(c).*member, j, ctx); };
        f.write = [member](const Component& c) { return Codec<V>::write(static_cast<const T&>(c).*member); };
        f.remap = [member](Component& c, const RefRemap& m) { Codec<V>::remap(static_cast<T&>(c).*member, m); };
        m_type.fields.push_back(std::move(f));
        return *this;
    }

    // A field of run-time state (a score, a counter): written to the state dump, refused in scene data.
    template <class V>
    Reflector& dumpOnly(const char* name, V T::*member) {
        field(name, member);
        m_type.fields.back().dumpOnly = true;
        m_type.fields.back().read = nullptr;
        return *this;
    }

    Reflector& op(const char* name, void (T::*fn)()) {
        m_type.ops.push_back({name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    Reflector& op(const char* name, void (T::*fn)(std::string)) {
        m_type.ops.push_back({name, ArgKind::Text, [fn](Component& c, const OpArg& a) {
                                  (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string());
                              }});
        return *this;
    }
    Reflector& op(const char* name, void (T::*fn)(const std::string&)) {
        m_type.ops.push_back({name, ArgKind::Text, [fn](Component& c, const OpArg& a) {
                                  (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string());
                              }});
        return *this;
    }
    Reflector& op(const char* name, void (T::*fn)(float)) {
        m_type.ops.push_back({name, ArgKind::Number, [fn](Component& c, const OpArg& a) {
                                  (static_cast<T&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.f);
                              }});
        return *this;
    }
    Reflector& op(const char* name, void (T::*fn)(bool)) {
        m_type.ops.push_back({name, ArgKind::Flag, [fn](Component& c, const OpArg& a) {
                                  (static_cast<T&>(c).*fn)(std::holds_alternative<bool>(a) && std::get<bool>(a));
                              }});
        return *this;
    }
    // Gets onCreate before the rest of its scene (lower first).
    Reflector& createOrder(int order) {
        m_type.createOrder = order;
        return *this;
    }

private:
    TypeInfo& m_type;
};

template <class T>
concept Reflected = requires(Reflector<T>& r) { T::reflect(r); };

namespace detail {
template <class T, class Base>
bool registerComponent(const char* name) {
    TypeInfo& t = ensureType<T>();
    TypeRegistry::get().rename(t, name);
    if constexpr (!std::is_same_v<T, Base>) t.base = &typeOf<Base>();
    if constexpr (Reflected<T>) {
        t.fields.clear();
        t.ops.clear();
        Reflector<T> r(t);
        T::reflect(r);
    }
    return true;
}
}  // namespace detail

}  // namespace eng

// Registers a component type under its name for scene data, with its base type for lookups.
#define ENG_COMPONENT(T, BASE) \
    [[maybe_unused]] static const bool s_registered_##T = ::eng::detail::registerComponent<T, BASE>(#T);
