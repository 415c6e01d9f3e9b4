// Deep copies of object trees with the reference remap.
#include "engine/core/TreeCopy.h"

namespace eng {

namespace {

template <class Owner>
SceneObject& copyInto(const SceneObject& src, Owner& into, SceneObject* parent, RefRemap& remap,
                      std::vector<Component*>& made) {
    SceneObject& dst = into.createObject(src.name(), parent);
    if (src.tag() != dst.tag()) dst.setTag(src.tag());
    if (!src.activeSelf()) dst.setActive(false);
    dst.setLocalPosition(src.localPosition());
    // Through the Euler angles the data gave, so a copy reads back the same angles as its original.
    dst.setLocalEulerAngles(src.localEulerAngles());
    if (dst.localRotation() != src.localRotation()) dst.setLocalRotation(src.localRotation());
    dst.setLocalScale(src.localScale());
    if (!parent && src.survivesLoad()) dst.setSurvivesLoad(true);
    remap[src.ref().anchorShared().get()] = dst.ref().anchorShared();
    for (auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        Component* copy = dst.addComponentCopy(*c);
        remap[c->ref().anchorShared().get()] = copy->ref().anchorShared();
        made.push_back(copy);
    }
    for (SceneObject* child : src.children())
        if (!child->isDestroyed()) copyInto(*child, into, &dst, remap, made);
    return dst;
}

}  // namespace

SceneObject& copyTree(const SceneObject& src, Template& into, SceneObject* parent, RefRemap& remap,
                      std::vector<Component*>& made) {
    return copyInto(src, into, parent, remap, made);
}

SceneObject& copyTree(const SceneObject& src, Scene& into, SceneObject* parent, RefRemap& remap,
                      std::vector<Component*>& made) {
    return copyInto(src, into, parent, remap, made);
}

void remapFields(const std::vector<Component*>& made, const RefRemap& remap) {
    for (Component* c : made)
        for (const FieldInfo* f : c->type().allFields())
            remapField(*f, *c, remap);
}

}  // namespace eng
