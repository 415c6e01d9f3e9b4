// Templates: object trees outside any scene.
#include "engine/core/Template.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

Template::Template(std::string name) : m_name(std::move(name)) {}

Template::~Template() {
    // Children before parents is not needed: objects only hold raw links to each other.
    m_objects.clear();
}

SceneObject& Template::createObject(std::string name, SceneObject* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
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

int Template::height() const {
    if (m_heightOf == m_objects.size()) return m_height;
    // Parents are made before their children, so one pass in creation order finds every depth.
    std::unordered_map<const SceneObject*, int> depth;
    depth.reserve(m_objects.size());
    int height = 0;
    for (const auto& o : m_objects) {
        auto parent = o->m_parent ? depth.find(o->m_parent) : depth.end();
        const int d = parent == depth.end() ? 1 : parent->second + 1;
        depth.emplace(o.get(), d);
        height = std::max(height, d);
    }
    m_height = height;
    m_heightOf = m_objects.size();
    return m_height;
}

}  // namespace eng
