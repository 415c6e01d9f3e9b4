// One registered field of a component type: read from scene data, written to the state dump,
// and its references re-pointed when a template is copied.
//
// A field's value is described by a ValueCodec, one table per C++ type, built by Reflect.h from what
// it can see without the JSON library (kind, enum names, element and member tables, handle access).
// Reading and writing JSON through these tables lives in engine/data (FieldCodec.h); re-pointing
// references lives here in core, for template copies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;
class Template;
struct TypeInfo;
namespace detail { struct Anchor; }

// Maps the anchors of a template's parts to the anchors of the copy's parts.
using RefRemap = std::unordered_map<const detail::Anchor*, std::shared_ptr<detail::Anchor>>;

enum class ValueKind {
    Float, Double, Int, Bool, Text, Vec2, Vec3, Colour, Rotation,  // plain values
    Enum,      // names from an entry table
    Handle,    // Ref<SceneObject> or Ref<T>
    Template,  // TemplateRef (or a type derived from it)
    Sprite, Clip, Binding,
    List,      // std::vector<V>
    Record,    // a struct with `static void reflect(RecordReflector<R>&)`
};

struct ValueCodec;

// One member of a record: its name, its value's table and where it sits in the record.
struct RecordMember {
    std::string name;
    const ValueCodec* codec = nullptr;
    std::function<void*(void*)> address;
};

struct ValueCodec {
    ValueKind kind = ValueKind::Float;
    const char* expected = "";  // "a number", "a reference ({\"ref\": \"path\"})", ... for messages

    // Enum: the names, each with the value's integer form.
    struct EnumName {
        long long value;
        const char* name;
    };
    std::vector<EnumName> names;
    long long (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, long long) = nullptr;

    // Handle: the component type a reference must reach (null for an object reference) and the
    // handle's anchor.
    const TypeInfo& (*handleType)() = nullptr;
    const std::shared_ptr<detail::Anchor>& (*getAnchor)(const void*) = nullptr;
    void (*setAnchor)(void*, std::shared_ptr<detail::Anchor>) = nullptr;

    // Template: the TemplateRef inside the value, and an extra check of the named template (empty
    // when it is fine, else the problem).
    std::shared_ptr<const Template>* (*templateAt)(void*) = nullptr;
    std::string (*checkTemplate)(const Template&) = nullptr;

    // List: the element's table and the vector's size, resize and element address.
    const ValueCodec& (*element)() = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;

    // Record: the registered members.
    const std::vector<RecordMember>* members = nullptr;

    // Template copies: re-points the references inside a value; null when the type holds none.
    void (*remap)(void*, const RefRemap&) = nullptr;
};

struct FieldInfo {
    std::string name;
    std::string expected;  // "a number", "a reference", ... for messages
    // Run-time state shown in the state dump; scene data may not set it.
    bool dumpOnly = false;
    // The game needs it from the first frame on: a component in scene data without it is refused.
    bool required = false;
    const ValueCodec* codec = nullptr;
    // The value inside a component of the registering type (or a subtype).
    std::function<void*(Component&)> address;

    void* at(Component& c) const { return address(c); }
    const void* at(const Component& c) const { return address(const_cast<Component&>(c)); }
};

// Re-points the references in one field of a copied component (core/TreeCopy).
void remapField(const FieldInfo& f, Component& c, const RefRemap& remap);

}  // namespace eng
