// Templates: object trees outside any scene.
#include "engine/core/Template.h"

#include "engine/core/SceneObject.h"

namespace eng {

Template::Template(std::string name) : m_name(std::move(name)) {}

Template::~Template() {
    // Children before parents is not needed: objects only hold raw links to each other.
    m_objects.clear();
}

SceneObject& Template::createObject(std::string name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    obj->m_template = this;
    SceneObject& ref = *obj;
    m_objects.push_back(std::move(obj));
    if (!m_root) m_root = &ref;
    if (parent) {
        ref.m_parent = parent;
        parent->m_children.push_back(&ref);
        ref.m_activeInHierarchy = parent->m_activeInHierarchy && ref.m_activeSelf;
    }
    return ref;
}

}  // namespace eng
