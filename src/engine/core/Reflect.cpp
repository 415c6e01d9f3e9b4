// The tables of the plain field types, re-pointing references in copies, bindings.
#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"

namespace eng {

std::string pathOf(const SceneObject* o) { return o ? o->path() : std::string(); }

// An anchor missing from the map is left alone, so a reference to something outside the copied
// template keeps its target. Only references between the template's own parts move to the matching
// parts of the copy.
void remapAnchor(std::shared_ptr<detail::Anchor>& a, const RefRemap& remap) {
    if (!a) return;
    auto it = remap.find(a.get());
    if (it != remap.end()) a = it->second;
}

// Members whose table has no remap hold no references and are skipped. Lists and nested records
// are reached through their own remap, so the walk goes as deep as the data does.
void remapRecord(const std::vector<RecordMember>& members, void* record, const RefRemap& m) {
    for (auto& member : members)
        if (member.codec->remap) member.codec->remap(member.address(record), m);
}

void remapField(const FieldInfo& f, Component& c, const RefRemap& remap) {
    if (f.codec && f.codec->remap) f.codec->remap(f.at(c), remap);
}

namespace {
ValueCodec plain(ValueKind kind, const char* expected) {
    ValueCodec c;
    c.kind = kind;
    c.expected = expected;
    return c;
}

ValueCodec bindingCodec() {
    ValueCodec c = plain(ValueKind::Binding, "a binding ({\"ref\": \"path\", \"component\": \"Type\", \"op\": \"Name\"})");
    // anchorShared gives read-only access, so the anchor is copied out, remapped and put back in a
    // new handle. The operation's name and argument stay as they were.
    c.remap = [](void* p, const RefRemap& m) {
        auto& b = *static_cast<Binding*>(p);
        auto a = b.target.anchorShared();
        remapAnchor(a, m);
        b.target = Ref<Component>::fromAnchor(std::move(a));
    };
    return c;
}

ValueCodec templateRefCodec() {
    ValueCodec c = plain(ValueKind::Template, "a template ({\"template\": \"Name\"})");
    // The pointer arrives untyped, so it must be cast to the exact type stored there before it
    // converts to the shared pointer inside it.
    c.templateAt = [](void* p) -> std::shared_ptr<const Template>* { return static_cast<TemplateRef*>(p); };
    return c;
}
}  // namespace

// The tables are local statics, built on the first call. Component types register during static
// initialisation, possibly before this file's own globals would be ready, and fields keep pointers
// to the tables, so each must stay at one address.
const ValueCodec& builtinCodec(ValueKind kind) {
    static const ValueCodec kFloat = plain(ValueKind::Float, "a number");
    static const ValueCodec kDouble = plain(ValueKind::Double, "a number");
    static const ValueCodec kInt = plain(ValueKind::Int, "a whole number");
    static const ValueCodec kBool = plain(ValueKind::Bool, "true or false");
    static const ValueCodec kText = plain(ValueKind::Text, "a text");
    static const ValueCodec kVec2 = plain(ValueKind::Vec2, "an array of 2 numbers");
    static const ValueCodec kVec3 = plain(ValueKind::Vec3, "an array of 3 numbers");
    static const ValueCodec kColour = plain(ValueKind::Colour, "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\")");
    static const ValueCodec kRotation = plain(ValueKind::Rotation, "an array of 3 angles in degrees");
    static const ValueCodec kTemplate = templateRefCodec();
    static const ValueCodec kSprite = plain(ValueKind::Sprite, "a sprite ({\"sprite\": \"path.png\"})");
    static const ValueCodec kClip = plain(ValueKind::Clip, "a sound ({\"clip\": \"path.wav\"})");
    static const ValueCodec kBinding = bindingCodec();
    switch (kind) {
        case ValueKind::Float: return kFloat;
        case ValueKind::Double: return kDouble;
        case ValueKind::Int: return kInt;
        case ValueKind::Bool: return kBool;
        case ValueKind::Text: return kText;
        case ValueKind::Vec2: return kVec2;
        case ValueKind::Vec3: return kVec3;
        case ValueKind::Colour: return kColour;
        case ValueKind::Rotation: return kRotation;
        case ValueKind::Template: return kTemplate;
        case ValueKind::Sprite: return kSprite;
        case ValueKind::Clip: return kClip;
        case ValueKind::Binding: return kBinding;
        // These kinds depend on a C++ type as well as the kind, so their tables come from the
        // FieldValue templates; asking for one here throws.
        case ValueKind::Enum:
        case ValueKind::Handle:
        case ValueKind::List:
        case ValueKind::Record: break;
    }
    throw std::logic_error("no built-in table for this kind of value");
}

// The operation is looked up by name at each call, so a misspelt name shows up only when the
// binding fires, as a logged error and a false result.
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
    // The first frame runs the component's own code, which may destroy it, so the earlier check no
    // longer holds.
    if (target->isDestroyed()) return false;
    return engine().guarded(*target, op->name, [&] { op->call(*target, b.arg); });
}

// Results are ignored: with three bindings and the second one's target gone, the first and third
// are still called, in list order.
void invokeAll(const std::vector<Binding>& bindings) {
    auto copy = bindings;  // an operation may change the list it came from
    for (auto& b : copy) invoke(b);
}

}  // namespace eng
