// Marks a scene object's geometry for the navigation mesh: walkable ground, or an obstacle cut out of it.
// The shape comes from the object's box and mesh colliders (world transform applied); an object without
// them uses boxSize. The mesh is rebuilt at the next navigation update after a walkable is enabled or
// disabled; moving one after that is not followed (walkables are level geometry): call
// NavigationSystem::rebuild().
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace eng {

template <class T>
class Reflector;

class NavWalkable final : public Component {
public:
    bool walkable = true;  // false: an obstacle, cut out of the ground around it by the agent radius
    int area = 0;          // 0..15; agents and queries pick areas by mask bit (1 << area)
    // Fallback shape in the object's own space, used only when it has no box or mesh collider;
    // a zero size means none.
    Vec3 boxCenter{0.f};
    Vec3 boxSize{0.f};

    void onEnable() override;
    void onDisable() override;

    static void reflect(Reflector<NavWalkable>& r);
};

}  // namespace eng
