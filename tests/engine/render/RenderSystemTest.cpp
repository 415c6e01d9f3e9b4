// The render system without a window: what it gathers from the scene and hands to its backend.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineQuad.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"

using namespace eng;

namespace {

// Steps the engine with a backend that only counts, then compares two views of the same frame: the
// counts kept by the NullRenderer and the RenderFrame the system gathered. SetUp provides the
// system and one camera, and each test adds its own shapes, lines and quads before calling step. A
// last test checks lineQuad by itself, without the engine.
class RenderSystemNull : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // Quads left over from an earlier test would add to the counts checked here.
        overlayList().clear();
        system = &engine().getOrAddSystem<RenderSystem>();
        camera = engine().scene().createObject("Main Camera").addComponent<Camera>();
        camera->object().setPosition({0.f, 2.f, -8.f});
        camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1.f};
    }
    MeshRenderer* mesh(const char* name, PrimitiveMesh kind) {
        auto* mr = engine().scene().createObject(name).addComponent<MeshRenderer>();
        mr->mesh = kind;
        return mr;
    }
    // The cast to a reference throws std::bad_cast if another backend is in place, so each use
    // also checks which renderer is running.
    const NullRenderer& null() { return dynamic_cast<const NullRenderer&>(system->backend()); }
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RenderSystemNull, DrawsActiveShapesLinesAndThe2DListThenEmptiesTheList) {
    MeshRenderer* shown = mesh("Ball", PrimitiveMesh::Sphere);
    shown->object().setPosition({1.f, 2.f, 3.f});
    // Three separate reasons not to be drawn: an inactive object, a disabled component and zero
    // alpha. Only Ball is left, hence the mesh count of 1.
    mesh("Hidden", PrimitiveMesh::Box)->object().setActive(false);
    mesh("Off", PrimitiveMesh::Box)->setEnabled(false);
    mesh("Faded", PrimitiveMesh::Box)->color.a = 0.f;

    SceneObject& beamObj = engine().scene().createObject("Beam");
    beamObj.setPosition({1.f, 0.f, 0.f});
    auto* beam = beamObj.addComponent<LineRenderer>();
    // The points are now relative to the object at (1, 0, 0), so the end (0, 0, 2) must reach the
    // frame as (1, 0, 2).
    beam->useWorldSpace = false;
    beam->setPosition(0, {0.f, 0.f, 0.f});
    beam->setPosition(1, {0.f, 0.f, 2.f});

    SceneObject& sun = engine().scene().createObject("Sun");
    sun.setRotation(lookRotation({0.f, -1.f, 1.f}));
    auto* light = sun.addComponent<DirectionalLight>();
    light->intensity = 0.5f;

    overlayList().quads.push_back({});
    overlayList().quads.push_back({});
    engine().step(1.f / 60.f);

    EXPECT_EQ(null().frames(), 1);
    EXPECT_TRUE(null().lastFrame().camera);
    EXPECT_EQ(null().lastFrame().meshes, 1);
    EXPECT_EQ(null().lastFrame().lines, 1);
    EXPECT_EQ(null().lastFrame().quads, 2);
    EXPECT_TRUE(overlayList().quads.empty());

    const RenderFrame& f = system->lastFrame();
    EXPECT_EQ(f.meshes[0].mesh, PrimitiveMesh::Sphere);
    // glm matrices are stored by column, and the fourth column holds the translation.
    EXPECT_TRUE(approxEqual(Vec3(f.meshes[0].model[3]), Vec3(1.f, 2.f, 3.f)));
    EXPECT_TRUE(approxEqual(f.lines[0].start, Vec3(1.f, 0.f, 0.f)));
    EXPECT_TRUE(approxEqual(f.lines[0].end, Vec3(1.f, 0.f, 2.f)));
    EXPECT_TRUE(approxEqual(f.light.direction, glm::normalize(Vec3(0.f, -1.f, 1.f))));
    EXPECT_TRUE(approxEqual(f.light.color, Vec3(0.5f)));
    EXPECT_TRUE(approxEqual(f.eye, Vec3(0.f, 2.f, -8.f)));
    EXPECT_EQ(f.clearColor, camera->backgroundColor);
}

TEST_F(RenderSystemNull, WithoutAnActiveCameraOnlyThe2DListIsDrawn) {
    mesh("Ball", PrimitiveMesh::Sphere);
    camera->object().setActive(false);
    overlayList().quads.push_back({});
    engine().step(1.f / 60.f);
    EXPECT_FALSE(null().lastFrame().camera);
    EXPECT_EQ(null().lastFrame().meshes, 0);
    EXPECT_EQ(null().lastFrame().quads, 1);

    // A second camera made later takes over when it is the first active one.
    engine().scene().createObject("Other").addComponent<Camera>();
    // The quad from the first step is gone and the camera is looked up anew, so the ball is drawn
    // without any call to the system.
    engine().step(1.f / 60.f);
    EXPECT_TRUE(null().lastFrame().camera);
    EXPECT_EQ(null().lastFrame().meshes, 1);
}

TEST_F(RenderSystemNull, ABackendThatCannotStartIsReplacedByTheNullRenderer) {
    struct Broken final : RenderBackend {
        const char* name() const override { return "broken"; }
        bool start() override { return false; }
        void draw(const RenderFrame&) override { FAIL() << "a backend that did not start must not draw"; }
    };
    // The result is false, yet the system is left with a backend that can draw the next step.
    EXPECT_FALSE(system->setBackend(std::make_unique<Broken>()));
    EXPECT_STREQ(system->backend().name(), "null");
    engine().step(1.f / 60.f);
    EXPECT_EQ(null().frames(), 1);
}

TEST(LineQuad, BandIsWidthAcrossAndFacesTheEye) {
    Vec3 a{0.f, 0.f, 0.f}, b{4.f, 0.f, 0.f}, eye{2.f, 0.f, -10.f};
    // Corners 0 and 1 lie at a, 2 and 3 at b. Here the line runs along x and the eye looks along
    // z, so the side runs along y, 0.25 to each way of the line.
    auto c = lineQuad(a, b, 0.5f, eye);
    EXPECT_NEAR(glm::distance(c[0], c[1]), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(c[2], c[3]), 0.5f, 1e-5f);
    // The band's plane contains the line and faces the eye: its side is across both.
    Vec3 side = c[1] - c[0];
    EXPECT_NEAR(glm::dot(side, b - a), 0.f, 1e-5f);
    EXPECT_NEAR(glm::dot(side, eye - (a + b) * 0.5f), 0.f, 1e-5f);
    EXPECT_TRUE(approxEqual((c[0] + c[1]) * 0.5f, a));
    EXPECT_TRUE(approxEqual((c[2] + c[3]) * 0.5f, b));

    // Seen end-on it still has its width.
    auto endOn = lineQuad(a, b, 0.5f, {10.f, 0.f, 0.f});
    // The eye lies on the line's own extension, where the cross product of line and view direction
    // is zero. Normalizing that would give NaN, which fails this check.
    EXPECT_NEAR(glm::distance(endOn[0], endOn[1]), 0.5f, 1e-5f);
}

}  // namespace
