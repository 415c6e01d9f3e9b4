// Deep copies of object trees (template parts into a staged scene, a staged scene into the real one);
// a private header of the data module.
#pragma once

#include <vector>

#include "engine/core/FieldInfo.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace eng {

// Copies src and everything below it under `parent` (none: a new root) of `into`: names, tags, active
// flags, local transforms and components (by their copy constructor). Every copied object's and
// component's anchor is entered in remap, and the copied components are appended to made.
// Components added to a template, or to a scene a loader is building, get no moments here.
SceneObject& copyTree(const SceneObject& src, Template& into, SceneObject* parent, RefRemap& remap,
                      std::vector<Component*>& made);
SceneObject& copyTree(const SceneObject& src, Scene& into, SceneObject* parent, RefRemap& remap,
                      std::vector<Component*>& made);

// Re-points the references of the copied components from the originals' parts to the copies'.
void remapFields(const std::vector<Component*>& made, const RefRemap& remap);

}  // namespace eng
