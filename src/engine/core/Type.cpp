// Type registry, static resets.
#include "engine/core/Type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

namespace eng {

// Holds one TypeInfo per C++ type, owned by the id map and also reachable by name. ensureType
// makes an entry through getOrAdd and typeOf keeps the reference in a static, so entries stay put
// once made. Questions about a type follow its base links from the type itself upwards. A separate
// list holds the resets that runStaticResets calls.
const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Text: return "a text";
        case ArgKind::Number: return "a number";
        case ArgKind::Flag: return "true or false";
    }
    return "?";
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The nearest type wins: an operation of a derived type hides one of the same name in its base.
// The pointer goes into the ops vector, so adding operations later can invalidate it.
const OpInfo* TypeInfo::findOp(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& op : t->ops)
            if (op.name == opName) return &op;
    return nullptr;
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was gathered derived first, so it is read backwards: for C based on B based on A,
    // the fields come out A, B, C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::getOrAdd(std::type_index id, std::string_view defaultName) {
    auto it = m_byId.find(id);
    if (it != m_byId.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->id = id;
    info->name = std::string(defaultName);
    TypeInfo& ref = *info;
    m_byId.emplace(id, std::move(info));
    // emplace leaves a taken name with its first holder: after a::Foo, b::Foo is found by id only,
    // until a rename.
    m_byName.emplace(ref.name, &ref);
    return ref;
}

void TypeRegistry::rename(TypeInfo& t, std::string newName) {
    auto it = m_byName.find(t.name);
    // The entry may belong to another type with the same name, so it goes only if it points at t.
    if (it != m_byName.end() && it->second == &t) m_byName.erase(it);
    t.name = std::move(newName);
    m_byName[t.name] = &t;
}

const TypeInfo* TypeRegistry::findByName(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [id, t] : m_byId) out.push_back(t.get());
    return out;
}

std::string demangledShortName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && d) ? d : t.name();
    // The demangler's buffer comes from malloc; on failure it is null, which free accepts.
    std::free(d);
    // Drop namespaces and template arguments' noise: "game::PlayerController" -> "PlayerController".
    auto lt = full.find('<');
    // Cut at '<' so a "::" inside the arguments is not taken for the type's own:
    // "eng::Box<game::A>" gives "Box<game::A>".
    std::string head = lt == std::string::npos ? full : full.substr(0, lt);
    auto colon = head.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

namespace {
// A function-local static, so registrars in other source files can add to it during static
// initialisation, whatever the order.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void addStaticReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void runStaticResets() {
    // Runs in order of registration and keeps the list for the next call. A reset must not add
    // another, as growth would invalidate this loop.
    for (auto& r : resets()) r();
}

}  // namespace eng
