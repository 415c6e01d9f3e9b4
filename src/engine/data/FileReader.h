// Reads one scene or template file into objects outside any scene (so no component gets a moment),
// resolving references, bindings, templates and asset paths; a private header of the data module.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/data/FieldCodec.h"

namespace eng {

class AssetLibrary;

// What one scene or template file may build (the JSON text has its limits in JsonLimits).
struct SceneLimits {
    static constexpr int kMaxObjectDepth = 64;         // objects below objects, template copies included
    static constexpr size_t kMaxObjects = 500'000;     // objects of one file, template copies included
    static constexpr size_t kMaxTemplateChain = 32;    // templates read for one another, one inside the next
};

class FileReader final : public LoadContext {
public:
    enum class Kind { Scene, Template };

    // display: the file as messages name it ("assets/scenes/Level1.json").
    FileReader(AssetLibrary& assets, std::string display, Kind kind);

    // {"objects": [...]}: each entry becomes a root object of `staged`. Throws DataError.
    void readScene(const Json& doc, Template& staged);
    // One object (or instance) that becomes the root of `into`, with its children. Throws DataError.
    void readTemplate(const Json& doc, Template& into);

    // What a value being read belongs to: a component's field ("Mover.laps of \"A/B\"") or an
    // object's own key ("position of \"A\"").
    struct ValueOwner {
        const SceneObject* object = nullptr;
        const char* key = nullptr;
        const TypeInfo* type = nullptr;
        const std::string* field = nullptr;
    };

    // --- LoadContext: what the field readers ask of the loader ---
    [[noreturn]] void fail(const std::string& what) override;
    [[noreturn]] void failValue(const std::string& what) override;
    void pushPath(std::string segment) override;
    void popPath() override;
    void requestRef(const Json& j, const TypeInfo* componentType,
                    std::function<void(SceneObject*, Component*)> assign) override;
    void requestBinding(const Json& j, Binding& into) override;
    TemplateRef templateNamed(const Json& j) override;
    std::string assetPath(const Json& j, const char* key) override;

private:
    struct PendingRef {
        std::string pointer;         // where the reference is written
        std::string path;            // "Canvas/ScoreText"
        const TypeInfo* wanted;      // the component looked for on the target (null: the object)
        std::function<void(SceneObject*, Component*)> assign;
    };
    struct PendingBinding {
        std::string pointer;
        std::string path;
        const TypeInfo* type;        // named by "component", or null: the first with the operation
        const Json* json;            // the binding's own entry (the document outlives the reader)
        Binding* into;
    };

    // An object or instance at `pointer`, `depth` levels down, with everything below it.
    void readTree(const Json& j, SceneObject* parent, std::string pointer, int depth);
    // One object or instance without the children its entry lists.
    SceneObject& readNode(const Json& j, SceneObject* parent, int depth);
    SceneObject& readInstance(const Json& j, SceneObject* parent, int depth);
    void readCommon(const Json& j, SceneObject& o);
    void setPointer(std::string pointer);
    void checkObjectCount(size_t more);
    // The template, read on first use; its faults are reported under its file and where it is used.
    TemplateRef useTemplate(const std::string& name);
    void readComponent(const Json& j, SceneObject& o);
    void readField(Component& c, const std::string& key, const Json& value);
    void readOverrides(const Json& set, SceneObject& root, const std::string& templateName);
    template <class V>
    V readKey(const Json& j, const char* key);
    const TypeInfo& componentType(const Json& j);  // j is the "type" or "component" value
    void checkKeys(const Json& j, std::initializer_list<const char*> allowed, const char* owner);
    // The binding's "arg" against what the operation takes; fills `into` on success.
    void checkArg(const PendingBinding& b, const OpInfo& op, OpArg& into);

    void resolve();
    // Components whose type needs a tagged object (Reflector::needsTagged), checked once the scene is read.
    void noteTagNeeds(Component& c);
    void checkTagNeeds();
    SceneObject* findPath(const std::string& path);
    static Component* firstComponent(SceneObject& o, const TypeInfo& type);
    [[noreturn]] void failAt(const std::string& pointer, const std::string& what) const;

    AssetLibrary& m_assets;
    std::string m_file;
    Kind m_kind;
    Template* m_into = nullptr;
    std::string m_pointer;             // JSON pointer of the value being read
    std::vector<size_t> m_pointerMarks;
    ValueOwner m_subject;              // what the value being read belongs to, for failValue
    struct TagCheck {
        std::string pointer;
        Component* component;
    };
    std::vector<TagCheck> m_tagChecks;
    std::vector<PendingRef> m_refs;
    std::vector<PendingBinding> m_bindings;
    std::unordered_map<std::string, std::vector<SceneObject*>> m_rootsByName;  // built for resolve()
};

}  // namespace eng
