// Building a checked scene: one deep copy of its staged objects, with references re-pointed.
#include "engine/data/LoadedScene.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TreeCopy.h"

namespace eng {

LoadedScene::LoadedScene(std::string name, int buildIndex, std::unique_ptr<Template> staged)
    : m_name(std::move(name)), m_buildIndex(buildIndex), m_staged(std::move(staged)) {}

LoadedScene::~LoadedScene() = default;

size_t LoadedScene::objectCount() const { return m_staged->objects().size(); }

void LoadedScene::build(Scene& into) {
    // One remap for the whole file, so references between root trees follow into the copy.
    RefRemap remap;
    remap.reserve(m_staged->objects().size() * 3);
    std::vector<Component*> made;
    for (auto& o : m_staged->objects())
        if (!o->parent()) copyTree(*o, into, nullptr, remap, made);
    remapFields(made, remap);
}

}  // namespace eng
