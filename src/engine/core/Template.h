// A template: an object tree that belongs to no scene, copied into a scene by instantiate.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class SceneObject;

class Template {
public:
    Template(std::string name);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& name() const { return m_name; }
    // The root object: its name, transform and components can be read without copying.
    SceneObject& root() const { return *m_root; }

    // Building (scene-data loader and tests): the first object made is the root.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return m_objects; }
    // Levels of the tree: 1 for a lone root, 0 for an empty template.
    int height() const;

private:
    std::string m_name;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    SceneObject* m_root = nullptr;
    mutable int m_height = 0;        // worked out once the objects are all made
    mutable size_t m_heightOf = 0;   // ...for this many objects
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace eng
