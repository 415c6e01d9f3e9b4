// The game's one way of finding a peer by tag: the component on the first active object with the tag.
#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game {

// Empty when no object carries the tag or it lacks the component: the holder of the handle fails
// clearly (DeadHandleError) at its first use, as every first-frame lookup of the game may.
template <class T>
eng::Ref<T> componentWithTag(std::string_view tag) {
    eng::SceneObject* o = eng::findWithTag(tag);
    return eng::Ref<T>(o ? o->getComponent<T>() : nullptr);
}

inline eng::Ref<eng::SceneObject> objectWithTag(std::string_view tag) {
    eng::SceneObject* o = eng::findWithTag(tag);
    return o ? o->ref() : eng::Ref<eng::SceneObject>();
}

}  // namespace game
