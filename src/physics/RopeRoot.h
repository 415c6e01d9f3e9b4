// Turns a hierarchy of plain transforms into a simulated rope. The root's children are the visible
// links (each may have links of its own, so a rope can branch). At creation the root builds one
// invisible body per link, tied by a DistanceJoint3D to the link's visible parent, under one
// container object shared by every rope; every frame it copies the bodies' poses onto the links.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/physics/CollisionLayers.h"

namespace eng {
template <class T>
class Reflector;
}

namespace constructs {

class RopeRoot : public eng::Component {
public:
    float RigidbodyMass = 1.f;    // kg, each simulated body
    float ColliderRadius = 0.1f;  // units, each body's sphere collider
    float JointSpring = 0.1f;     // Spring of each joint
    float JointDamper = 5.f;      // Damper of each joint
    eng::Vec3 RotationOffset{0.f};  // Euler degrees, applied after each body's rotation on its link
    eng::Vec3 PositionOffset{0.f};  // world units, added to each body's position on its link
    // The layers the bodies meet. They sit on the rope layer, and by default meet everything but
    // other rope bodies; a rope that must pass through the level's geometry also drops Ground.
    int ColliderMask = eng::layers::All & ~eng::layers::Rope;

    // Builds bodies for every descendant of `parent`, depth first: a link, all of its links, then
    // its next sibling. Called once at creation with the root's own object.
    void AddChildren(eng::SceneObject& parent);

    void onCreate() override;
    void onFrame() override;
    static void reflect(eng::Reflector<RopeRoot>& r);

    // Read-only views for tests and tools: the bodies and their links, in build order.
    const std::vector<eng::Ref<eng::SceneObject>>& copySource() const { return CopySource; }
    const std::vector<eng::Ref<eng::SceneObject>>& copyDestination() const { return CopyDestination; }
    // The shared container, or none before the first rope of a scene is built.
    static eng::SceneObject* container() { return RigidbodyContainer.get(); }

protected:
    friend struct RopeRootStatics;
    std::vector<eng::Ref<eng::SceneObject>> CopySource;       // the simulated bodies
    std::vector<eng::Ref<eng::SceneObject>> CopyDestination;  // the visible links, same order
    // Class-wide: the object every rope's bodies live under. It goes with its scene, and the next
    // rope built after that makes a new one.
    static eng::Ref<eng::SceneObject> RigidbodyContainer;
};

}  // namespace constructs
