// The field and operation registry of component types: one list per type serves scene loading,
// template copies, the state dump and the bindings of buttons, trigger events and timed calls.
//
//   class Key final : public Component { ... static void reflect(Reflector<Key>& r); };
//   ENG_COMPONENT(Key, Component)        // in Key.cpp, at namespace scope
//   void Key::reflect(Reflector<Key>& r) { r.field("jumpForce", &Key::jumpForce).op("Open", &Key::Open); }
//
// This header stays free of the JSON library: each field gets the ValueCodec table of its type
// (FieldInfo.h), and engine/data reads and writes JSON through those tables.
#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Type.h"
#include "engine/math/Types.h"

namespace eng {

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

// The table of a field's value type. Specialise it for a type of the game's own with
// `static const ValueCodec& codec();` (see templateCodec for a checked template reference).
template <class V, class = void>
struct FieldValue;

// The tables of the plain types, defined in Reflect.cpp.
const ValueCodec& builtinCodec(ValueKind kind);
void remapAnchor(std::shared_ptr<detail::Anchor>& a, const RefRemap& remap);

#define ENG_BUILTIN_FIELD(TYPE, KIND) \
    template <>                       \
    struct FieldValue<TYPE> {         \
        static const ValueCodec& codec() { return builtinCodec(ValueKind::KIND); } \
    };
ENG_BUILTIN_FIELD(float, Float)
ENG_BUILTIN_FIELD(double, Double)
ENG_BUILTIN_FIELD(int, Int)
ENG_BUILTIN_FIELD(bool, Bool)
ENG_BUILTIN_FIELD(std::string, Text)
ENG_BUILTIN_FIELD(Vec2, Vec2)
ENG_BUILTIN_FIELD(Vec3, Vec3)
ENG_BUILTIN_FIELD(Vec4, Colour)     // [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa"
ENG_BUILTIN_FIELD(Quat, Rotation)   // Euler angles in degrees (z, then x, then y)
ENG_BUILTIN_FIELD(TemplateRef, Template)
ENG_BUILTIN_FIELD(SpriteAsset, Sprite)
ENG_BUILTIN_FIELD(ClipAsset, Clip)
ENG_BUILTIN_FIELD(Binding, Binding)
#undef ENG_BUILTIN_FIELD

template <class V>
const ValueCodec& codecOf() {
    return FieldValue<V>::codec();
}

// A template reference of a type derived from TemplateRef, with a check of the named template
// ("" when it is fine): `static const ValueCodec c = templateCodec<ProjectileTemplate>(...)`.
template <class V>
ValueCodec templateCodec(const char* expected, std::string (*check)(const Template&)) {
    ValueCodec c = builtinCodec(ValueKind::Template);
    c.expected = expected;
    c.templateAt = [](void* p) -> std::shared_ptr<const Template>* { return static_cast<TemplateRef*>(static_cast<V*>(p)); };
    c.checkTemplate = check;
    return c;
}

template <class E>
struct FieldValue<E, std::enable_if_t<NamedEnum<E>>> {
    static const ValueCodec& codec() {
        static const ValueCodec c = [] {
            ValueCodec v;
            v.kind = ValueKind::Enum;
            v.expected = "a name";
            for (auto& e : enumEntries(E{})) v.names.push_back({static_cast<long long>(e.value), e.name});
            v.getEnum = [](const void* p) { return static_cast<long long>(*static_cast<const E*>(p)); };
            v.setEnum = [](void* p, long long value) { *static_cast<E*>(p) = static_cast<E>(value); };
            return v;
        }();
        return c;
    }
};

// {"ref": "Canvas/ScoreText"} or {"ref": "Player", "component": "PlayerController"}; null for none.
template <class T>
struct FieldValue<Ref<T>> {
    static const ValueCodec& codec() {
        static const ValueCodec c = [] {
            ValueCodec v;
            v.kind = ValueKind::Handle;
            v.expected = "a reference ({\"ref\": \"path\"})";
            if constexpr (!std::is_same_v<T, SceneObject>) v.handleType = &typeOf<T>;
            v.getAnchor = [](const void* p) -> const std::shared_ptr<detail::Anchor>& {
                return static_cast<const Ref<T>*>(p)->anchorShared();
            };
            v.setAnchor = [](void* p, std::shared_ptr<detail::Anchor> a) {
                *static_cast<Ref<T>*>(p) = Ref<T>::fromAnchor(std::move(a));
            };
            v.remap = [](void* p, const RefRemap& m) {
                auto& ref = *static_cast<Ref<T>*>(p);
                auto a = ref.anchorShared();
                remapAnchor(a, m);
                ref = Ref<T>::fromAnchor(std::move(a));
            };
            return v;
        }();
        return c;
    }
};

template <class V>
struct FieldValue<std::vector<V>> {
    static const ValueCodec& codec() {
        static const ValueCodec c = [] {
            ValueCodec v;
            v.kind = ValueKind::List;
            v.expected = "an array";
            v.element = &codecOf<V>;
            v.size = [](const void* p) { return static_cast<const std::vector<V>*>(p)->size(); };
            v.resize = [](void* p, size_t n) {
                auto& list = *static_cast<std::vector<V>*>(p);
                list.clear();
                list.resize(n);
            };
            v.at = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<V>*>(p))[i]; };
            if (codecOf<V>().remap)
                v.remap = [](void* p, const RefRemap& m) {
                    for (auto& e : *static_cast<std::vector<V>*>(p)) codecOf<V>().remap(&e, m);
                };
            return v;
        }();
        return c;
    }
};

// Nested records (a list of sound entries): `static void reflect(RecordReflector<R>&)`.
template <class R>
class RecordReflector {
public:
    template <class V>
    RecordReflector& field(const char* name, V R::*member) {
        m_members.push_back({name, &codecOf<V>(), [member](void* r) -> void* { return &(static_cast<R*>(r)->*member); }});
        return *this;
    }
    const std::vector<RecordMember>& members() const { return m_members; }

private:
    std::vector<RecordMember> m_members;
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

void remapRecord(const std::vector<RecordMember>& members, void* record, const RefRemap& m);

template <class R>
struct FieldValue<R, std::enable_if_t<Record<R>>> {
    static const ValueCodec& codec() {
        static const ValueCodec c = [] {
            ValueCodec v;
            v.kind = ValueKind::Record;
            v.expected = "an object";
            v.members = &recordInfo<R>().members();
            for (auto& m : recordInfo<R>().members())
                if (m.codec->remap)
                    v.remap = [](void* p, const RefRemap& map) { remapRecord(recordInfo<R>().members(), p, map); };
            return v;
        }();
        return c;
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
        f.codec = &codecOf<V>();
        f.expected = f.codec->expected;
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        m_type.fields.push_back(std::move(f));
        return *this;
    }

    // The field just registered must be given in scene data (a reference the game uses from its
    // first frame on, with no behaviour of its own for "none"); null is refused too.
    Reflector& required() {
        if (!m_type.fields.empty()) m_type.fields.back().required = true;
        return *this;
    }

    // The game looks up an object by tag at first use and needs it there: a scene file holding this
    // type must hold an object with that tag and a C.
    template <class C>
    Reflector& needsTagged(const char* tag) {
        m_type.tagNeeds.push_back({tag, &typeOf<C>});
        return *this;
    }

    // A field of run-time state (a score, a counter): written to the state dump, refused in scene data.
    template <class V>
    Reflector& dumpOnly(const char* name, V T::*member) {
        field(name, member);
        m_type.fields.back().dumpOnly = true;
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
        t.tagNeeds.clear();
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
