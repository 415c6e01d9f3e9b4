// Run-time type information for components: names for scene data, factories, copies for templates,
// the base type (lookups match subtypes) and the registered operations that bindings and timed calls use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/FieldInfo.h"

namespace eng {

class Component;
struct TypeInfo;

// The one optional argument of a bound operation (a level button passes its scene name).
using OpArg = std::variant<std::monostate, std::string, float, bool>;
enum class ArgKind { None, Text, Number, Flag };
const char* argKindName(ArgKind k);

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// An object the game finds by tag at its first use and needs there (Reflector::needsTagged).
struct TagNeed {
    std::string tag;
    const TypeInfo& (*type)();  // the component the tagged object must have
};

struct TypeInfo {
    std::string name;
    std::type_index id{typeid(void)};
    const TypeInfo* base = nullptr;
    bool abstract = false;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<TagNeed> tagNeeds;
    // Lower numbers get onCreate first when a scene loads (for holders other components look up).
    int createOrder = 0;

    bool isA(const TypeInfo& other) const;
    const OpInfo* findOp(std::string_view opName) const;     // searches base types too
    const FieldInfo* findField(std::string_view fieldName) const;
    // Every field, base types' first.
    std::vector<const FieldInfo*> allFields() const;
};

class TypeRegistry {
public:
    static TypeRegistry& get();
    TypeInfo& getOrAdd(std::type_index id, std::string_view defaultName);
    const TypeInfo* findByName(std::string_view name) const;
    const TypeInfo* find(std::type_index id) const;
    std::vector<const TypeInfo*> all() const;
    void rename(TypeInfo& t, std::string newName);

private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> m_byId;
    std::unordered_map<std::string, TypeInfo*> m_byName;
};

std::string demangledShortName(const std::type_info& t);

// Class-wide state (singleton slots, counters, world gravity) registers how to reset itself,
// so one call gives every test a fresh process.
void addStaticReset(std::function<void()> reset);
void runStaticResets();

struct StaticResetRegistrar {
    explicit StaticResetRegistrar(std::function<void()> r) { addStaticReset(std::move(r)); }
};

}  // namespace eng

namespace eng {
namespace detail {
template <class T>
TypeInfo& ensureType() {
    TypeInfo& t = TypeRegistry::get().getOrAdd(typeid(T), demangledShortName(typeid(T)));
    if (!t.create && !t.abstract) {
        if constexpr (std::is_abstract_v<T>) {
            t.abstract = true;
        } else {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
            if constexpr (std::is_copy_constructible_v<T>)
                t.clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
        }
    }
    return t;
}
}  // namespace detail

// The type information of a component type (registered on first use; ENG_COMPONENT adds name, base and fields).
template <class T>
const TypeInfo& typeOf() {
    static TypeInfo& t = detail::ensureType<T>();
    return t;
}
}  // namespace eng
