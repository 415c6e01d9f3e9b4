// Walkables tell the navigation service that the mesh must be cut again.
#include "engine/nav/NavWalkable.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavigationSystem.h"

namespace eng {

ENG_COMPONENT(NavWalkable, Component)

void NavWalkable::reflect(Reflector<NavWalkable>& r) {
    r.field("walkable", &NavWalkable::walkable)
        .field("area", &NavWalkable::area)
        .field("boxCenter", &NavWalkable::boxCenter)
        .field("boxSize", &NavWalkable::boxSize);
}

void NavWalkable::onEnable() { engine().getOrAddSystem<NavigationSystem>().markDirty(); }

void NavWalkable::onDisable() {
    // No system is made on the way out (scene teardown).
    if (auto* nav = engine().system<NavigationSystem>()) nav->markDirty();
}

}  // namespace eng
