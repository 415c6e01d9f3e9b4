// The rope builder: what the one-time build makes (bodies, names, joints, layers, order, the shared
// container) and what the per-frame copy gives the visible links.
#include "engine/physics/CollisionLayers.h"
#include "game/physics/ConstructFixture.h"
#include "physics/DistanceJoint3D.h"
#include "physics/RopeRoot.h"

namespace constructs_test {
namespace {

using constructs::DistanceJoint3D;
using constructs::RopeRoot;

class Rope : public ConstructTest {
protected:
    // A straight rope of `links` links hanging down from `top`, `spacing` apart, each link a child of
    // the one above. The root component is added last, as a loader would create it after its children.
    RopeRoot* rope(const std::string& name, Vec3 top, int links, float spacing = 0.5f) {
        SceneObject& root = point(name, top);
        SceneObject* parent = &root;
        for (int i = 0; i < links; ++i)
            parent = &point("Link", top - Vec3(0.f, spacing * static_cast<float>(i + 1), 0.f), parent);
        return root.addComponent<RopeRoot>();
    }
    static SceneObject& bodyOf(const RopeRoot& r, size_t i) { return *r.copySource()[i]; }
    static DistanceJoint3D& jointOf(const RopeRoot& r, size_t i) { return *bodyOf(r, i).getComponent<DistanceJoint3D>(); }
};

TEST_F(Rope, ARootWithoutChildrenBuildsNothingAndCopiesNothing) {
    SceneObject& root = point("Root", Vec3(1.f, 2.f, 3.f));
    auto* r = root.addComponent<RopeRoot>();
    steps(3);
    EXPECT_TRUE(r->copySource().empty());
    EXPECT_TRUE(r->copyDestination().empty());
    ASSERT_NE(RopeRoot::container(), nullptr);
    EXPECT_EQ(RopeRoot::container()->childCount(), 0);
    expectNear(root.position(), Vec3(1.f, 2.f, 3.f), 0.f);
}

TEST_F(Rope, TwoRopesShareOneContainerAndBodiesCarryTheirLinksNames) {
    RopeRoot* a = rope("Rope A", Vec3(0.f, 10.f, 0.f), 3);
    RopeRoot* b = rope("Rope B", Vec3(5.f, 10.f, 0.f), 2);
    int containers = 0;
    for (auto& o : activeScene().objects())
        if (o->name() == "RopeRigidbodyContainer") ++containers;
    EXPECT_EQ(containers, 1);
    SceneObject* box = RopeRoot::container();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->childCount(), 5);  // siblings, all named as their links
    for (SceneObject* body : box->children()) EXPECT_EQ(body->name(), "Link");
    EXPECT_EQ(&bodyOf(*a, 0), box->child(0));
    EXPECT_EQ(&bodyOf(*b, 0), box->child(3));
    ASSERT_EQ(a->copySource().size(), a->copyDestination().size());
}

TEST_F(Rope, EachBodyIsAFrozenSphereOnTheRopeLayerTiedToItsVisibleParent) {
    auto* r = rope("Rope", Vec3(0.f, 10.f, 0.f), 2, 0.75f);
    r->RigidbodyMass = 2.f;  // too late: the build ran at creation
    ASSERT_EQ(r->copySource().size(), 2u);
    SceneObject& body = bodyOf(*r, 1);
    auto* rb = body.getComponent<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->useGravity);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_FLOAT_EQ(rb->mass, 1.f);
    auto* sphere = body.getComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius, 0.1f);
    EXPECT_EQ(sphere->center, Vec3(0.f));
    EXPECT_EQ(sphere->collisionGroup, layers::Rope);
    EXPECT_EQ(sphere->collisionMask, layers::All & ~layers::Rope);
    DistanceJoint3D& j = jointOf(*r, 1);
    EXPECT_EQ(j.ConnectedRigidbody.get(), r->copyDestination()[0].get());  // the visible parent link
    EXPECT_FALSE(j.DetermineDistanceOnStart);
    EXPECT_FLOAT_EQ(j.Distance, 0.75f);
    EXPECT_FLOAT_EQ(j.Spring, 0.1f);
    EXPECT_FLOAT_EQ(j.Damper, 5.f);
    EXPECT_EQ(jointOf(*r, 0).ConnectedRigidbody.get(), &r->object());
}

TEST_F(Rope, ABranchingHierarchyIsBuiltDepthFirstOneBodyPerLink) {
    // Root → A (→ A1 → A1a, A2), B: pre-order A, A1, A1a, A2, B.
    SceneObject& root = point("Root", Vec3(0.f, 10.f, 0.f));
    SceneObject& a = point("A", Vec3(-1.f, 9.f, 0.f), &root);
    SceneObject& a1 = point("A1", Vec3(-2.f, 8.f, 0.f), &a);
    point("A1a", Vec3(-2.f, 6.f, 0.f), &a1);
    point("A2", Vec3(0.f, 8.f, 0.f), &a);
    point("B", Vec3(1.f, 7.f, 0.f), &root);
    auto* r = root.addComponent<RopeRoot>();
    ASSERT_EQ(r->copySource().size(), 5u);
    const char* order[] = {"A", "A1", "A1a", "A2", "B"};
    const char* parents[] = {"Root", "A", "A1", "A", "Root"};
    const float distances[] = {std::sqrt(2.f), std::sqrt(2.f), 2.f, std::sqrt(2.f), std::sqrt(10.f)};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(r->copyDestination()[i]->name(), order[i]);
        EXPECT_EQ(bodyOf(*r, i).name(), order[i]);
        EXPECT_EQ(jointOf(*r, i).ConnectedRigidbody->name(), parents[i]) << order[i];
        EXPECT_NEAR(jointOf(*r, i).Distance, distances[i], 1e-5f) << order[i];
    }
}

TEST_F(Rope, BodiesStartAtTheOriginAndArePulledToDistanceTowardIt) {
    // Without gravity the first step leaves each body on the line from its anchor through the origin.
    PhysicsWorld::setGravity(Vec3(0.f));
    RopeRoot* r = rope("Rope", Vec3(8.f, 6.f, 0.f), 2, 1.f);
    for (size_t i = 0; i < 2; ++i) expectNear(bodyOf(*r, i).position(), Vec3(0.f), 0.f, "built at the origin");
    r->PositionOffset = Vec3(0.f, 0.5f, 0.f);
    steps(1);
    const Vec3 toOrigin = normalized(-Vec3(8.f, 6.f, 0.f));
    const Vec3 first = Vec3(8.f, 6.f, 0.f) + toOrigin * 1.f;
    expectNear(bodyOf(*r, 0).position(), first, 1e-5f);
    // The second hangs from where the first link stood during the step (its authored place).
    const Vec3 secondAnchor(8.f, 5.f, 0.f);
    EXPECT_NEAR(distance(bodyOf(*r, 1).position(), secondAnchor), 1.f, 1e-5f);
    // The visible links followed in the frame, with the offset.
    expectNear(r->copyDestination()[0]->position(), first + Vec3(0.f, 0.5f, 0.f), 1e-5f);
    expectNear(r->copyDestination()[1]->position(), bodyOf(*r, 1).position() + Vec3(0.f, 0.5f, 0.f), 1e-5f);
}

TEST_F(Rope, UnderGravityTheRopeSettlesHangingFromItsRoot) {
    RopeRoot* r = rope("Rope", Vec3(0.f, 10.f, 0.f), 3, 0.5f);
    steps(300);
    for (size_t i = 0; i < 3; ++i) {
        const Vec3 link = r->copyDestination()[i]->position();
        EXPECT_NEAR(link.x, 0.f, 0.05f);
        EXPECT_NEAR(link.y, 10.f - 0.5f * static_cast<float>(i + 1), 0.05f);
    }
}

TEST_F(Rope, EveryLinkGetsTheRotationOffsetAlone) {
    RopeRoot* r = rope("Rope", Vec3(0.f, 10.f, 0.f), 3);
    r->copyDestination()[1]->setEulerAngles(Vec3(10.f, 20.f, 30.f));  // authored turns are overwritten
    r->RotationOffset = Vec3(0.f, 0.f, 90.f);
    steps(5);
    for (auto& link : r->copyDestination()) EXPECT_TRUE(approxEqual(link->rotation(), eulerDeg(Vec3(0.f, 0.f, 90.f))));
}

TEST_F(Rope, ANewSceneGetsANewContainer) {
    rope("Rope", Vec3(0.f, 10.f, 0.f), 1);
    SceneObject* first = RopeRoot::container();
    ASSERT_NE(first, nullptr);
    engine().loadSceneNow(std::make_unique<CodeScene>("Next", 1, [](Scene& s) {
        SceneObject& root = s.createObject("Root");
        s.createObject("Link", &root).setPosition(Vec3(0.f, -1.f, 0.f));
        root.addComponent<RopeRoot>();
    }));
    SceneObject* second = RopeRoot::container();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->scene(), &activeScene());
    EXPECT_EQ(second->childCount(), 1);
}

}  // namespace
}  // namespace constructs_test
