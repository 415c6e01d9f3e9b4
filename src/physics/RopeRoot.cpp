// The rope builder: a one-time depth-first build of bodies and joints, then a per-frame copy.
#include "physics/RopeRoot.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "physics/DistanceJoint3D.h"

namespace constructs {

using namespace eng;

ENG_COMPONENT(RopeRoot, eng::Component)

Ref<SceneObject> RopeRoot::RigidbodyContainer;
struct RopeRootStatics {
    static void reset() { RopeRoot::RigidbodyContainer = nullptr; }
};
static StaticResetRegistrar s_resetContainer([] { RopeRootStatics::reset(); });

void RopeRoot::reflect(Reflector<RopeRoot>& r) {
    r.field("RigidbodyMass", &RopeRoot::RigidbodyMass)
        .field("ColliderRadius", &RopeRoot::ColliderRadius)
        .field("JointSpring", &RopeRoot::JointSpring)
        .field("JointDamper", &RopeRoot::JointDamper)
        .field("RotationOffset", &RopeRoot::RotationOffset)
        .field("PositionOffset", &RopeRoot::PositionOffset)
        .field("ColliderMask", &RopeRoot::ColliderMask);
}

void RopeRoot::onCreate() {
    if (!RigidbodyContainer || RigidbodyContainer->isDestroyed())
        RigidbodyContainer = activeScene().createObject("RopeRigidbodyContainer").ref();
    CopySource.clear();
    CopyDestination.clear();
    AddChildren(object());
}

void RopeRoot::AddChildren(SceneObject& parent) {
    // The child count is read each time round: the bodies go under the container, not under parent.
    for (int i = 0; i < parent.childCount(); ++i) {
        SceneObject& link = *parent.child(i);
        // A new object starts at the origin with no rotation; its joint pulls it into place.
        SceneObject& body = activeScene().createObject(link.name());
        body.setParent(RigidbodyContainer.get(), true);

        auto* rb = body.addComponent<RigidBody>();
        rb->useGravity = true;
        rb->isKinematic = false;
        rb->freezeRotation = true;
        rb->mass = RigidbodyMass;

        auto* sphere = body.addComponent<SphereCollider>();
        sphere->center = Vec3(0.f);
        sphere->radius = ColliderRadius;
        // Bodies built on top of one another at the origin must not push each other apart.
        sphere->setCollisionLayers(layers::Rope, ColliderMask);

        auto* joint = body.addComponent<DistanceJoint3D>();
        joint->ConnectedRigidbody = parent.ref();
        joint->Spring = JointSpring;
        joint->Damper = JointDamper;
        joint->DetermineDistanceOnStart = false;
        joint->Distance = distance(parent.position(), link.position());

        CopySource.push_back(body.ref());
        CopyDestination.push_back(link.ref());
        AddChildren(link);
    }
}

void RopeRoot::onFrame() {
    const Quat offset = eulerDeg(RotationOffset);
    for (size_t i = 0; i < CopySource.size(); ++i) {
        SceneObject& body = *CopySource[i];
        CopyDestination[i]->setPositionAndRotation(body.position() + PositionOffset, body.rotation() * offset);
    }
}

}  // namespace constructs
