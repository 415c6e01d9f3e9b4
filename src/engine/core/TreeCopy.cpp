// Deep copies of object trees with the reference remap.
#include "engine/core/TreeCopy.h"

namespace eng {

namespace {

// One object: name, tag, flags, transform and components, entered in the remap.
template <class Owner>
SceneObject& copyOne(const SceneObject& src, Owner& into, SceneObject* parent, RefRemap& remap,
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
    // Only parts that a handle points at can be pointed at from inside the tree.
    if (src.hasAnchor()) remap[src.ref().anchorShared().get()] = dst.ref().anchorShared();
    for (auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        Component* copy = dst.addComponentCopy(*c);
        if (c->hasAnchor()) remap[c->ref().anchorShared().get()] = copy->ref().anchorShared();
        made.push_back(copy);
    }
    return dst;
}

// The whole tree in creation order (each object before its children, children in order), with a
// stack of its own: a deep tree costs memory, not the call stack.
template <class Owner>
SceneObject& copyInto(const SceneObject& src, Owner& into, SceneObject* parent, RefRemap& remap,
                      std::vector<Component*>& made) {
    SceneObject& top = copyOne(src, into, parent, remap, made);
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack;  // (original, the copy's parent)
    auto pushChildren = [&](const SceneObject& from, SceneObject& to) {
        const auto& children = from.children();
        for (size_t i = children.size(); i-- > 0;)
            if (!children[i]->isDestroyed()) stack.emplace_back(children[i], &to);
    };
    pushChildren(src, top);
    while (!stack.empty()) {
        auto [original, copyParent] = stack.back();
        stack.pop_back();
        pushChildren(*original, copyOne(*original, into, copyParent, remap, made));
    }
    return top;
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
