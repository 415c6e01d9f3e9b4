// Scene and template files: objects, instances of templates, components and their fields.
#include "engine/data/FileReader.h"

#include "engine/data/AssetLibrary.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonFile.h"
#include "engine/core/TreeCopy.h"

#include <fmt/format.h>

namespace eng {

namespace {

// Keeps the JSON pointer in step with the reader's descent; unwinding on an error does no harm.
class PathScope {
public:
    // The segment must already be escaped, which is why callers pass either a literal such as
    // "/children" or the result of pointerSegment().
    PathScope(LoadContext& ctx, std::string segment) : m_ctx(ctx) { m_ctx.pushPath(std::move(segment)); }
    ~PathScope() { m_ctx.popPath(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& m_ctx;
};

std::string listKeys(std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Only capital vowels count, because the names passed here are type names: "Animator" becomes "an
// Animator", "Mover" becomes "a Mover", and an empty name gets a plain "a ".
std::string withArticle(const std::string& name) {
    bool vowel = !name.empty() && std::string("AEIOU").find(name[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + name;
}

// Names what the values being read belong to, for the rules of numbers; restores the outer one.
// Kept as pointers so that reading costs nothing: the words are made only for a message.
class Subject {
public:
    // m_outer copies the slot before the body overwrites it, so nested subjects unwind in order.
    // The object, key and field name are held by address and must outlive this scope.
    Subject(FileReader::ValueOwner& slot, FileReader::ValueOwner what) : m_slot(slot), m_outer(slot) { m_slot = what; }
    ~Subject() { m_slot = m_outer; }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

private:
    FileReader::ValueOwner& m_slot;
    FileReader::ValueOwner m_outer;
};

}  // namespace

FileReader::FileReader(AssetLibrary& assets, std::string display, Kind kind)
    : m_assets(assets), m_file(std::move(display)), m_kind(kind) {}

// ---- the JSON pointer and messages ----

void FileReader::fail(const std::string& what) { failAt(m_pointer, what); }

// With no object set there is no owner to name, and the plain message is used. When type is set,
// field must be set too, because it is dereferenced; otherwise key supplies the name, as in:
// position of "A".
void FileReader::failValue(const std::string& what) {
    const ValueOwner& v = m_subject;
    if (!v.object) fail(what);
    std::string owner = v.type ? v.type->name + "." + *v.field : std::string(v.key);
    fail(owner + " of " + inQuotes(v.object->path()) + ": " + what);
}

// An empty pointer means the whole document, so it is left out together with its colon. The
// pointer is a parameter because the checks made after reading report places noted earlier, when
// m_pointer has long moved on.
void FileReader::failAt(const std::string& pointer, const std::string& what) const {
    throw DataError(m_file + ": " + (pointer.empty() ? std::string() : pointer + ": ") + what);
}

// The mark is the length before the segment is added, so popPath() can cut back without knowing
// what was added: "/objects" leaves the mark 8, "/objects/0" is read, and resizing to 8 restores
// it.
void FileReader::pushPath(std::string segment) {
    m_pointerMarks.push_back(m_pointer.size());
    m_pointer += segment;
}

void FileReader::popPath() {
    // readTree() replaces the pointer and clears the marks, and an error thrown inside it skips
    // their restoration. Scopes further out then pop with no mark left, which this test turns into
    // a no-op; the message was built before that.
    if (m_pointerMarks.empty()) return;
    m_pointer.resize(m_pointerMarks.back());
    m_pointerMarks.pop_back();
}

// The key must be present, since at() throws the JSON library's own exception instead of a
// DataError; callers test contains() first. The scope stays open during the decoding, so a bad
// value is reported at its own key.
template <class V>
V FileReader::readKey(const Json& j, const char* key) {
    PathScope at(*this, pointerSegment(key));
    V v{};
    readValue(codecOf<V>(), &v, j.at(key), *this);
    return v;
}

// A misspelt key stops the load instead of being ignored. j must be an object, because it.key() is
// not available on other values; callers check that first. The scope around fail() makes the
// message point at the unknown key, not at its owner.
void FileReader::checkKeys(const Json& j, std::initializer_list<const char*> allowed, const char* owner) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : allowed) known = known || it.key() == k;
        if (!known) {
            PathScope at(*this, pointerSegment(it.key()));
            fail("unknown key " + inQuotes(it.key()) + " (" + owner + " has " + listKeys(allowed) + ")");
        }
    }
}

// Adds nothing to the pointer itself: the caller opens the scope for "/type", "/component" or the
// key in "set", so that one check serves all three places.
const TypeInfo& FileReader::componentType(const Json& j) {
    if (!j.is_string()) fail("expected a component type name, got " + describeJson(j));
    const TypeInfo* type = TypeRegistry::get().findByName(j.get<std::string>());
    if (!type) fail("unknown component type " + inQuotes(j.get<std::string>()));
    return *type;
}

// ---- files ----

void FileReader::readScene(const Json& doc, Template& staged) {
    // Set before anything is read, since creating objects, counting them and finding paths all go
    // through m_into.
    m_into = &staged;
    if (!doc.is_object()) fail("expected a scene ({\"objects\": [...]}), got " + describeJson(doc));
    checkKeys(doc, {"objects"}, "a scene file");
    if (doc.contains("objects")) {
        PathScope at(*this, "/objects");
        const Json& objects = doc["objects"];
        if (!objects.is_array()) fail("expected an array of objects, got " + describeJson(objects));
        // The full pointer is passed, such as "/objects/2", because readTree() replaces m_pointer
        // instead of adding to it.
        for (size_t i = 0; i < objects.size(); ++i) readTree(objects[i], nullptr, "/objects" + pointerSegment(i), 1);
    }
    // References may name objects further down the file, so none is looked up until the whole tree
    // stands. A missing "objects" key is accepted and gives an empty scene.
    resolve();
    checkTagNeeds();
}

void FileReader::readTemplate(const Json& doc, Template& into) {
    m_into = &into;
    readTree(doc, nullptr, "", 1);
    resolve();
    m_tagChecks.clear();  // a template's copies are checked in the scene they are made in
}

// ---- objects ----

void FileReader::setPointer(std::string pointer) {
    // Marks are lengths within the old pointer and mean nothing in a new one, so they go with it.
    // Nothing may rely on a scope opened earlier until readTree() has put the saved marks back.
    m_pointer = std::move(pointer);
    m_pointerMarks.clear();
}

// One object or instance and everything below it, in file order (each object before its children,
// children before the next sibling). A stack of its own: nesting costs memory, not the call stack.
void FileReader::readTree(const Json& top, SceneObject* parent, std::string pointer, int depth) {
    struct Pending {
        const Json* json;
        SceneObject* parent;
        std::string pointer;
        int depth;  // a root object is 1 deep
    };
    // The pointer is set per entry below; the caller's (and its marks) come back at the end.
    std::string outer = m_pointer;
    std::vector<size_t> outerMarks = m_pointerMarks;
    std::vector<Pending> stack;
    stack.push_back({&top, parent, std::move(pointer), depth});
    while (!stack.empty()) {
        Pending next = std::move(stack.back());
        stack.pop_back();
        setPointer(std::move(next.pointer));
        // The reference stays usable while more objects are created, because the template holds
        // its objects through smart pointers; the entries pushed below keep it as their parent. An
        // instance may list children as well, and they go under the root of its copy.
        SceneObject& o = readNode(*next.json, next.parent, next.depth);
        if (!next.json->contains("children")) continue;
        PathScope at(*this, "/children");
        const Json& list = (*next.json)["children"];
        if (!list.is_array()) fail("expected an array of objects, got " + describeJson(list));
        // Pushed last to first, so that the first child is popped first: for [A, B] the stack
        // receives B, then A, and A's own children land above B and are read before it. Here
        // m_pointer already ends in "/children", giving for example "/objects/0/children/1".
        for (size_t i = list.size(); i-- > 0;) stack.push_back({&list[i], &o, m_pointer + pointerSegment(i), next.depth + 1});
    }
    m_pointer = std::move(outer);
    m_pointerMarks = std::move(outerMarks);
}

SceneObject& FileReader::readNode(const Json& j, SceneObject* parent, int depth) {
    if (!j.is_object()) fail("expected an object ({\"name\": ...}), got " + describeJson(j));
    // Tested before the object is made: depth 64 is still accepted, 65 is not. As the stack in
    // readTree() hands over one node at a time, a tree that is too deep stops at its first
    // offending object.
    if (depth > SceneLimits::kMaxObjectDepth)
        fail(fmt::format("objects nested deeper than {} levels (the limit)", SceneLimits::kMaxObjectDepth));
    // Decided before the keys are checked, because the two forms allow different ones: an instance
    // has "set" but no "components".
    if (j.contains("instance")) return readInstance(j, parent, depth);
    checkKeys(j, {"name", "tag", "active", "position", "rotation", "scale", "survivesLoad", "components", "children"},
              "an object");
    if (!j.contains("name")) fail("an object needs a \"name\"");
    checkObjectCount(1);
    SceneObject& o = m_into->createObject(readKey<std::string>(j, "name"), parent);
    readCommon(j, o);
    if (j.contains("components")) {
        PathScope at(*this, "/components");
        const Json& list = j["components"];
        if (!list.is_array()) fail("expected an array of components, got " + describeJson(list));
        for (size_t i = 0; i < list.size(); ++i) {
            PathScope entry(*this, pointerSegment(i));
            readComponent(list[i], o);
        }
    }
    return o;
}

// Called before the objects are made, so a large template is refused without being copied. With
// 499,999 objects present one more is allowed; with 500,000 it fails. An instance counts with all
// objects of its template.
void FileReader::checkObjectCount(size_t more) {
    if (m_into->objects().size() + more > SceneLimits::kMaxObjects)
        fail(fmt::format("more than {} objects in one file, template copies included (the limit)", SceneLimits::kMaxObjects));
}

TemplateRef FileReader::useTemplate(const std::string& name) {
    // An empty text means no problem. A problem found here is reported as a fault of this file, at
    // the place where the name is written; only errors thrown by requireTemplate() need the
    // location added.
    if (std::string problem = m_assets.problemWithTemplate(name); !problem.empty()) fail(problem);
    try {
        return m_assets.requireTemplate(name);
    } catch (const DataError& e) {
        // A fault inside the template names the template's file, then where this file uses it.
        throw e.usedAt(m_file + (m_pointer.empty() ? std::string() : ": " + m_pointer));
    }
}

SceneObject& FileReader::readInstance(const Json& j, SceneObject* parent, int depth) {
    checkKeys(j, {"instance", "name", "tag", "active", "position", "rotation", "scale", "survivesLoad", "set", "children"},
              "an instance");
    std::string name = readKey<std::string>(j, "instance");
    TemplateRef tpl;
    {
        PathScope at(*this, "/instance");
        tpl = useTemplate(name);
        // The template's root takes the level of the instance itself, hence the minus one: at
        // depth 60 a template 5 levels high reaches 59 + 5 = 64 and fits, while at depth 61 it
        // reaches 65 and is refused.
        if (depth - 1 + tpl->height() > SceneLimits::kMaxObjectDepth)
            fail(fmt::format("template \"{}\" is {} levels deep; here it would nest objects deeper than {} levels (the limit)",
                             name, tpl->height(), SceneLimits::kMaxObjectDepth));
        checkObjectCount(tpl->objects().size());
    }
    // The template's own references point into this copy; the rest of this file refers to it by path.
    RefRemap remap;
    std::vector<Component*> made;
    SceneObject& root = copyTree(tpl->root(), *m_into, parent, remap, made);
    remapFields(made, remap);
    // The copied components never pass through readComponent(), so their tag needs are noted here.
    // m_pointer stands at the instance's entry, which is where a failed check will point, not into
    // the template's file.
    for (Component* c : made) noteTagNeeds(*c);
    // Name, common keys and "set" come after the copy so that they win over the template's values;
    // a key that is not given leaves the copied value in place.
    if (j.contains("name")) root.setName(readKey<std::string>(j, "name"));
    readCommon(j, root);
    if (j.contains("set")) {
        PathScope at(*this, "/set");
        readOverrides(j["set"], root, name);
    }
    return root;
}

// Transform, tag and flags: local to the parent; on an instance they replace the template root's.
void FileReader::readCommon(const Json& j, SceneObject& o) {
    if (j.contains("tag")) o.setTag(readKey<std::string>(j, "tag"));
    if (j.contains("active")) o.setActive(readKey<bool>(j, "active"));
    if (j.contains("position")) {
        Subject about(m_subject, {&o, "position"});
        o.setLocalPosition(readKey<Vec3>(j, "position"));
    }
    if (j.contains("rotation")) {
        Subject about(m_subject, {&o, "rotation"});
        // readFloats() is called directly to say in its message that angles in degrees are
        // expected, so the scope that readKey() would open is opened here. It fills three floats
        // starting at x, which relies on x, y and z lying next to each other in Vec3.
        PathScope at(*this, "/rotation");
        Vec3 degrees{};
        readFloats(&degrees.x, 3, j["rotation"], *this, "an array of 3 angles in degrees");
        o.setLocalEulerAngles(degrees);
    }
    if (j.contains("scale")) {
        Subject about(m_subject, {&o, "scale"});
        o.setLocalScale(readKey<Vec3>(j, "scale"));
    }
    if (j.contains("survivesLoad") && readKey<bool>(j, "survivesLoad")) {
        // Only objects without a parent may carry the flag. An instance placed below another
        // object is refused as well, since its root already has its parent by now.
        if (o.parent()) {
            PathScope at(*this, "/survivesLoad");
            fail("only a root object can survive scene loads");
        }
        o.setSurvivesLoad(true);
    }
}

// ---- components ----

void FileReader::readComponent(const Json& j, SceneObject& o) {
    if (!j.is_object()) fail("expected a component ({\"type\": ...}), got " + describeJson(j));
    if (!j.contains("type")) fail("a component needs a \"type\"");
    const TypeInfo* type = nullptr;
    {
        PathScope at(*this, "/type");
        type = &componentType(j["type"]);
        // Both abilities are tested before addComponent(). Copying is required even of a component
        // written directly in a scene, although only instances copy their objects.
        if (!type->create) fail("component type " + inQuotes(type->name) + " is abstract");
        if (!type->clone) fail("component type " + inQuotes(type->name) + " cannot be copied");
    }
    // The object belongs to no scene yet, so the component gets no moments here.
    Component* c = o.addComponent(*type);
    // The JSON library keeps the keys of an object sorted, so fields are set in alphabetical
    // order, not as written in the file; a field must not depend on another having been set first.
    // "type" and "enabled" belong to the entry itself and are not looked up as fields.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        if (it.key() == "enabled") {
            c->setEnabled(readKey<bool>(j, "enabled"));
            continue;
        }
        readField(*c, it.key(), it.value());
    }
    // What counts is that the key is written, whatever its value. This runs for template files
    // too, so a template must give its required fields itself and cannot leave them to the "set"
    // of an instance.
    for (const FieldInfo* f : type->allFields())
        if (f->required && !j.contains(f->name))
            fail(type->name + " of " + inQuotes(o.path()) + " needs its field " + inQuotes(f->name) + " (" + f->expected +
                 "), which is not given");
    noteTagNeeds(*c);
}

void FileReader::readField(Component& c, const std::string& key, const Json& value) {
    PathScope at(*this, pointerSegment(key));
    const FieldInfo* field = c.type().findField(key);
    if (!field) fail("unknown field " + inQuotes(key) + " on " + c.type().name);
    if (field->dumpOnly)
        fail("field " + inQuotes(key) + " of " + c.type().name + " is run-time state (shown in the state dump, not set by scene data)");
    // Placed after the checks above, whose messages already name the type. It stores the address
    // of key, which is the caller's string and outlives this call.
    Subject about(m_subject, {&c.object(), nullptr, &c.type(), &key});
    // The qualifier is needed: inside the class the plain name would find this member function and
    // not the free function that decodes the value.
    eng::readField(*field, c, value, *this);
}

// "set": {"CoinCollectable": {"scoreBonus": 3}} changes fields of the root's components by type.
void FileReader::readOverrides(const Json& set, SceneObject& root, const std::string& templateName) {
    if (!set.is_object()) fail("expected an object of component types, got " + describeJson(set));
    for (auto it = set.begin(); it != set.end(); ++it) {
        PathScope at(*this, pointerSegment(it.key()));
        // The key is wrapped in a Json value so that componentType() can check it like a written
        // "type".
        const TypeInfo& type = componentType(Json(it.key()));
        // A base type also matches, and then the first component derived from it is changed; its
        // fields are looked up on its actual type. With two components of one type on the root,
        // only the first can be reached. Components on objects below the root are out of reach of
        // "set".
        Component* c = firstComponent(root, type);
        if (!c) fail("the root of template " + inQuotes(templateName) + " has no " + type.name);
        const Json& fields = it.value();
        if (!fields.is_object()) fail("expected an object of fields, got " + describeJson(fields));
        for (auto f = fields.begin(); f != fields.end(); ++f) {
            if (f.key() == "enabled") {
                c->setEnabled(readKey<bool>(fields, "enabled"));
                continue;
            }
            readField(*c, f.key(), f.value());
        }
    }
}

// ---- what field readers ask for ----

void FileReader::requestRef(const Json& j, const TypeInfo* componentType,
                            std::function<void(SceneObject*, Component*)> assign) {
    if (!j.is_object() || !j.contains("ref"))
        fail("expected a reference ({\"ref\": \"path\"}), got " + describeJson(j));
    checkKeys(j, {"ref", "component"}, "a reference");
    std::string path = readKey<std::string>(j, "ref");
    if (path.empty()) {
        PathScope at(*this, "/ref");
        fail("expected a path, got \"\"");
    }
    // The field's own type is the default, and "component" may only narrow it to the same or a
    // derived type. If the field asks for no type, naming one still makes resolve() require that
    // component on the target.
    const TypeInfo* wanted = componentType;
    if (j.contains("component")) {
        PathScope at(*this, "/component");
        // The parameter hides the method of the same name, hence this->.
        const TypeInfo& named = this->componentType(j["component"]);
        if (componentType && !named.isA(*componentType))
            fail("expected a reference to a " + componentType->name + ", got a " + named.name);
        wanted = &named;
    }
    // The pointer is stored by value, since m_pointer will have moved on when the reference is
    // resolved. Whatever assign refers to must stay alive and in place until then.
    m_refs.push_back({m_pointer, std::move(path), wanted, std::move(assign)});
}

void FileReader::requestBinding(const Json& j, Binding& into) {
    // Null is a valid value that leaves the binding empty; in the "set" of an instance it removes
    // what the template had bound.
    if (j.is_null()) {
        into = Binding{};
        return;
    }
    if (!j.is_object() || !j.contains("ref") || !j.contains("op"))
        fail("expected a binding ({\"ref\": \"path\", \"component\": \"Type\", \"op\": \"Name\"}), got " + describeJson(j));
    checkKeys(j, {"ref", "component", "op", "arg"}, "a binding");
    // Keeps the addresses of the JSON entry and of the binding itself until resolve(), so neither
    // may move or be destroyed before that.
    PendingBinding b{m_pointer, readKey<std::string>(j, "ref"), nullptr, &j, &into};
    std::string op = readKey<std::string>(j, "op");
    // Stored at once, because resolve() reads the name back from the binding when no component
    // type was given.
    into.op = op;
    if (j.contains("component")) {
        PathScope at(*this, "/component");
        b.type = &componentType(j["component"]);
    }
    // With the type named the operation is checked now; otherwise once the target is found.
    if (b.type) {
        const OpInfo* info = b.type->findOp(op);
        if (!info) {
            PathScope at(*this, "/op");
            fail(b.type->name + " has no operation " + inQuotes(op));
        }
        checkArg(b, *info, into.arg);
    }
    m_bindings.push_back(std::move(b));
}

// May run while the binding is read or later from resolve(), so errors use the pointer saved in b
// and never m_pointer.
void FileReader::checkArg(const PendingBinding& b, const OpInfo& op, OpArg& into) {
    const Json& j = *b.json;
    // Presence decides, not the value: an operation without an argument refuses even "arg": null,
    // and one that takes an argument has no default for it.
    if (!j.contains("arg")) {
        if (op.arg != ArgKind::None)
            failAt(b.pointer, "expected an \"arg\" (" + std::string(argKindName(op.arg)) + ") for " + op.name);
        into = std::monostate{};
        return;
    }
    const Json& arg = j["arg"];
    std::string at = b.pointer + "/arg";
    switch (op.arg) {
        case ArgKind::None:
            failAt(at, op.name + " takes no argument, got " + describeJson(arg));
        case ArgKind::Text:
            if (!arg.is_string()) failAt(at, "expected a text for " + op.name + ", got " + describeJson(arg));
            into = arg.get<std::string>();
            return;
        case ArgKind::Number:
            if (!arg.is_number()) failAt(at, "expected a number for " + op.name + ", got " + describeJson(arg));
            // Tested as a double before it is narrowed: 1e39 is a valid JSON number, but the
            // largest float is about 3.4e38.
            if (!fitsFloat(arg.get<double>()))
                failAt(at, std::string("expected ") + kFloatExpected + ", got " + describeJson(arg) + " for " + op.name);
            into = arg.get<float>();
            return;
        case ArgKind::Flag:
            if (!arg.is_boolean()) failAt(at, "expected true or false for " + op.name + ", got " + describeJson(arg));
            into = arg.get<bool>();
            return;
    }
}

TemplateRef FileReader::templateNamed(const Json& j) {
    if (!j.is_object() || !j.contains("template"))
        fail("expected a template ({\"template\": \"Name\"}), got " + describeJson(j));
    checkKeys(j, {"template"}, "a template reference");
    std::string name = readKey<std::string>(j, "template");
    // Opened only now, so that a fault in the name or inside the template is reported at
    // "/template", while the checks of the shape above point at the whole value.
    PathScope at(*this, "/template");
    return useTemplate(name);
}

std::string FileReader::assetPath(const Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key))
        fail(std::string("expected {\"") + key + "\": \"path below assets/\"}, got " + describeJson(j));
    // The std::string makes this a comparison of text; two plain const char* would be compared by
    // address.
    checkKeys(j, {key}, key == std::string("sprite") ? "a sprite" : "an asset");
    std::string relative = readKey<std::string>(j, key);
    PathScope at(*this, pointerSegment(key));
    std::string normalised, problem;
    // The caller receives the path as checkPath() filled it in, not as it was written, and
    // noteClip() is given that same form.
    if (!m_assets.checkPath(relative, normalised, problem)) fail(problem);
    if (std::string_view(key) == "clip") m_assets.noteClip(normalised);
    return normalised;
}

// ---- after every object of the file exists ----

void FileReader::noteTagNeeds(Component& c) {
    // Needs are inherited, so the base types are searched as well. The first type with any need
    // settles it: one entry per component is enough, because checkTagNeeds() walks the same chain
    // again and tests them all.
    for (const TypeInfo* t = &c.type(); t; t = t->base)
        if (!t->tagNeeds.empty()) {
            m_tagChecks.push_back({m_pointer, &c});
            return;
        }
}

// The tagged object may be anywhere in the scene file (inactive too), before or after the component.
void FileReader::checkTagNeeds() {
    // Runs when the scene is complete, so tags changed on instances count with their final value.
    // The component's own object can meet the need too, if it has the tag and the wanted
    // component.
    for (auto& check : m_tagChecks)
        for (const TypeInfo* t = &check.component->type(); t; t = t->base)
            for (auto& need : t->tagNeeds) {
                const TypeInfo& wanted = need.type();
                bool found = false;
                for (auto& o : m_into->objects())
                    if (o->tag() == need.tag && firstComponent(*o, wanted)) {
                        found = true;
                        break;
                    }
                if (!found)
                    failAt(check.pointer, check.component->type().name + " of " + inQuotes(check.component->object().path()) +
                                              " needs an object tagged " + inQuotes(need.tag) + " with " +
                                              withArticle(wanted.name) + ", and the scene has none");
            }
    m_tagChecks.clear();
}

Component* FileReader::firstComponent(SceneObject& o, const TypeInfo& type) {
    // Derived types match, and the earliest match in the object's list wins; components marked as
    // destroyed are passed over.
    for (auto& c : o.components())
        if (!c->isDestroyed() && c->type().isA(type)) return c.get();
    return nullptr;
}

// In a scene the first segment names a root object; in a template paths start below its root
// ("." is the root itself).
SceneObject* FileReader::findPath(const std::string& path) {
    // A template has a single root, whose name is not part of the path, so the search starts at
    // its children.
    if (m_kind == Kind::Template) {
        if (m_into->objects().empty()) return nullptr;
        SceneObject& root = m_into->root();
        return path == "." ? &root : root.findChild(path);
    }
    // "Canvas/ScoreText" is split at 6 into the root "Canvas" and the rest "ScoreText". Without a
    // slash, substr() takes the whole path as the root's name.
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    auto it = m_rootsByName.find(first);
    if (it == m_rootsByName.end()) return nullptr;
    // Roots may share a name. A bare name gives the first of them, while a longer path tries each
    // in turn until one has the rest below it, so a first "Canvas" without "ScoreText" does not
    // hide a second one that has it.
    for (SceneObject* root : it->second) {
        if (slash == std::string::npos) return root;
        if (SceneObject* found = root->findChild(std::string_view(path).substr(slash + 1))) return found;
    }
    return nullptr;
}

void FileReader::resolve() {
    // Built here and not while reading, because an instance may rename its root after the copy is
    // made.
    m_rootsByName.clear();
    if (m_kind == Kind::Scene)
        for (auto& o : m_into->objects())
            if (!o->parent()) m_rootsByName[o->name()].push_back(o.get());

    for (auto& r : m_refs) {
        SceneObject* target = findPath(r.path);
        if (!target) failAt(r.pointer, "no object at " + inQuotes(r.path));
        Component* c = nullptr;
        if (r.wanted) {
            c = firstComponent(*target, *r.wanted);
            if (!c) failAt(r.pointer, inQuotes(r.path) + " has no " + r.wanted->name);
        }
        // c stays null when the reference asks for the object alone.
        r.assign(target, c);
    }
    for (auto& b : m_bindings) {
        SceneObject* target = findPath(b.path);
        if (!target) failAt(b.pointer, "no object at " + inQuotes(b.path));
        Component* c = nullptr;
        if (b.type) {
            c = firstComponent(*target, *b.type);
            if (!c) failAt(b.pointer, inQuotes(b.path) + " has no " + b.type->name);
        } else {
            // Without a named type the first live component that offers the operation is taken; if
            // a later one is meant, the file has to name it with "component". Only now is it known
            // what argument the operation takes, so the check that requestBinding() had to put off
            // follows here.
            for (auto& each : target->components())
                if (!each->isDestroyed() && each->type().findOp(b.into->op)) {
                    c = each.get();
                    break;
                }
            if (!c) failAt(b.pointer, inQuotes(b.path) + " has no component with the operation " + inQuotes(b.into->op));
            checkArg(b, *c->type().findOp(b.into->op), b.into->arg);
        }
        b.into->target = c->ref();
    }
    // The entries hold addresses into the document and the new objects, so they are dropped as
    // soon as they have been used.
    m_refs.clear();
    m_bindings.clear();
}

}  // namespace eng
