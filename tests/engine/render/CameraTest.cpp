// Camera maths: what lies ahead lands in the middle of the picture, +X of the camera on the right.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

using namespace eng;

namespace {

// Projects world points through a camera on an 800 by 600 picture and checks the pixel position
// and depth that come back. SetUp resets the engine and adds a new camera object for each test, so
// poses and scales set by one do not reach the next. Expected points are built from the object's
// own axes or from plain trigonometry, independent of the camera's matrices.
class CameraMath : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        SceneObject& o = engine().scene().createObject("Camera");
        cam = o.addComponent<Camera>();
    }
    Camera* cam = nullptr;
    const Vec2 screen{800.f, 600.f};
};

struct Pose {
    const char* name;
    Vec3 position;
    Vec3 eulerDegrees;  // about x, y, z
};

TEST_F(CameraMath, PointAheadIsCentredAndTheCameraAxesKeepTheirSidesOfThePicture) {
    const Pose poses[] = {
        {"unrotated", {0.f, 1.f, -5.f}, {0.f, 0.f, 0.f}},
        {"turned right", {3.f, 2.f, 1.f}, {0.f, 90.f, 0.f}},
        {"looking down", {0.f, 10.f, 0.f}, {60.f, 0.f, 0.f}},
        {"rolled", {-2.f, 0.f, 4.f}, {-10.f, 200.f, 30.f}},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.name);
        SceneObject& o = cam->object();
        o.setPosition(p.position);
        o.setRotation(eulerDeg(p.eulerDegrees));
        Vec3 ahead = p.position + o.forward() * 5.f;

        Vec3 centre = cam->worldToScreenPoint(ahead, screen);
        EXPECT_NEAR(centre.x, 400.f, 0.01f);
        EXPECT_NEAR(centre.y, 300.f, 0.01f);
        // z is the distance along the viewing axis in world units, here the 5 used to build
        // `ahead`.
        EXPECT_NEAR(centre.z, 5.f, 1e-4f);

        Vec3 right = cam->worldToScreenPoint(ahead + o.right(), screen);
        // At depth 5, one unit sideways shifts the point by a fifth of the focal length in pixels,
        // so passing 450 needs a focal length above 250.
        EXPECT_GT(right.x, 450.f);
        EXPECT_NEAR(right.y, 300.f, 0.01f);
        Vec3 up = cam->worldToScreenPoint(ahead + o.up(), screen);
        EXPECT_LT(up.y, 250.f);  // window y grows downward
        EXPECT_NEAR(up.x, 400.f, 0.01f);

        // A point behind the camera is told apart by its negative z.
        EXPECT_LT(cam->worldToScreenPoint(p.position - o.forward(), screen).z, 0.f);
    }
}

TEST_F(CameraMath, VerticalFieldOfViewSpansThePictureHeight) {
    cam->fieldOfView = 60.f;
    // At distance d the top edge is d·tan(30°) above the axis.
    float d = 4.f;
    // With d = 4 the point is 4 · 0.577 ≈ 2.31 up, exactly on the upper edge, so window y is 0.
    Vec3 top = cam->worldToScreenPoint({0.f, d * std::tan(glm::radians(30.f)), d}, screen);
    EXPECT_NEAR(top.y, 0.f, 0.05f);
    // Horizontally the picture is 800/600 as wide.
    Vec3 edge = cam->worldToScreenPoint({d * std::tan(glm::radians(30.f)) * 800.f / 600.f, 0.f, d}, screen);
    // 2.31 · 800 / 600 ≈ 3.08 to the right lands on the right edge, x = 800.
    EXPECT_NEAR(edge.x, 800.f, 0.05f);
}

TEST_F(CameraMath, ScaleOfTheCameraObjectDoesNotDistortTheView) {
    cam->object().setLocalScale({3.f, 0.5f, 2.f});
    Vec3 p = cam->worldToScreenPoint({1.f, 0.f, 5.f}, screen);
    cam->object().setLocalScale({1.f, 1.f, 1.f});
    Vec3 q = cam->worldToScreenPoint({1.f, 0.f, 5.f}, screen);
    EXPECT_NEAR(p.x, q.x, 1e-3f);
    // Letting the z scale of 2 into the view would change this depth from 5.
    EXPECT_NEAR(p.z, 5.f, 1e-4f);
}

}  // namespace

namespace {

TEST_F(CameraMath, CameraTurnedAQuarterAboutYLooksDownPlusXWithMinusZOnItsRight) {
    cam->object().setRotation(eulerDeg({0.f, 90.f, 0.f}));
    Vec3 ahead = cam->worldToScreenPoint({6.f, 0.f, 0.f}, screen);
    EXPECT_NEAR(ahead.x, 400.f, 0.01f);
    EXPECT_NEAR(ahead.z, 6.f, 1e-4f);
    // The quarter turn takes +Z to +X and +X to -Z, so a step towards -Z moves right in the
    // picture.
    EXPECT_GT(cam->worldToScreenPoint({6.f, 0.f, -1.f}, screen).x, 400.f);
}

}  // namespace
