// The one deep copy of object trees: instantiate (a template into the running scene), template
// instances inside scene data (a template into a staged scene) and scene loads (a staged scene into
// the new one) all go through it, so a copy is indexed, tagged and flagged the same way everywhere.
#pragma once

#include <vector>

#include "engine/core/FieldInfo.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace eng {

// Copies src and everything below it under `parent` (none: a new root) of `into`: names, tags, active
// flags, local transforms and components (by their copy constructor). Every copied object's and
// component's anchor is entered in remap, and the copied components are appended to made.
// Components added to a template, or to a scene while it is building (a load, or instantiate for the
// length of the copy), get no moments here.
SceneObject& copyTree(const SceneObject& src, Template& into, SceneObject* parent, RefRemap& remap,
                      std::vector<Component*>& made);
SceneObject& copyTree(const SceneObject& src, Scene& into, SceneObject* parent, RefRemap& remap,
                      std::vector<Component*>& made);

// Re-points the references of the copied components from the originals' parts to the copies'.
void remapFields(const std::vector<Component*>& made, const RefRemap& remap);

}  // namespace eng
