// What a contact callback is told about the other side.
#pragma once

namespace eng {

class Component;
class SceneObject;

struct Contact {
    Component* collider = nullptr;    // the other side's collider
    SceneObject* object = nullptr;    // the object carrying that collider
    SceneObject* body = nullptr;      // the object carrying that collider's body ("the object hit"); == object without one
    Component* ownCollider = nullptr; // our collider in the pair
};

struct Contact2D {
    Component* collider = nullptr;
    SceneObject* object = nullptr;
    Component* ownCollider = nullptr;
};

}  // namespace eng
