// The render components as scene data names them: every field read by its name, shapes by name.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Effect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Each test works on a real scene folder: SetUp makes an empty one whose build.json lists the
// single scene Yard, and the test writes scenes/Yard.json into it. That file must be there before
// the scene is read, either by the engine through its scene source or by a bare SceneLibrary that
// only prepares it. The first way checks the values that reach the components, the second the text
// of a refusal.
class RenderSceneData : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // The process id keeps test programs that run at the same time out of each other's
        // folders. Tests within one process share the path, so it is emptied before each use.
        m_root = fs::temp_directory_path() / ("render-scene-data-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        write("build.json", R"({"scenes": ["Yard"]})");
    }
    void TearDown() override { fs::remove_all(m_root); }
    void write(const std::string& file, const std::string& text) {
        fs::path p = m_root / file;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Returns an empty string when Yard is accepted, so a test that searches the result for a
    // message also fails if no error came.
    std::string prepareError() {
        SceneLibrary library(m_root.string());
        std::string error;
        return library.prepare("Yard", error) ? std::string() : error;
    }
    fs::path m_root;
};

TEST_F(RenderSceneData, EveryFieldLoadsByItsName) {
    write("scenes/Yard.json", R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 45, "nearClip": 0.5,
                                                "farClip": 80, "backgroundColor": "#336699"}]},
        {"name": "Sun", "components": [{"type": "DirectionalLight", "color": [1, 0.9, 0.8], "intensity": 1.5,
                                        "ambient": 0.2}]},
        {"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "Capsule", "color": [0.1, 0.2, 0.3, 0.5]}]},
        {"name": "Beam", "components": [{"type": "LineRenderer", "start": [0, 1, 0], "end": [0, 1, 10], "width": 0.25,
                                         "color": [1, 0, 0], "useWorldSpace": false}]},
        {"name": "Dust", "components": [{"type": "Effect", "lifetime": 2, "puffs": 3, "spread": 1.5, "size": 0.5,
                                         "color": [0.5, 0.5, 0.5, 1], "kind": "Flash"}]}
    ]})");
    engine().setSceneSource(std::make_shared<SceneLibrary>(m_root.string()));
    // Stops the test here on failure, since the lookups below would find no components to read.
    ASSERT_TRUE(engine().loadSceneNow("Yard")) << engine().lastLoadError;

    auto* cam = findFirst<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.f);
    EXPECT_FLOAT_EQ(cam->nearClip, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClip, 80.f);
    // The blue byte 0x99 is 153, and 153 / 255 = 0.6. The tolerance is below one byte step, about
    // 0.0039, so a neighbouring value fails.
    EXPECT_NEAR(cam->backgroundColor.b, 0x99 / 255.f, 1e-3f);
    auto* sun = findFirst<DirectionalLight>();
    EXPECT_FLOAT_EQ(sun->intensity, 1.5f);
    EXPECT_FLOAT_EQ(sun->ambient, 0.2f);
    EXPECT_FLOAT_EQ(sun->color.g, 0.9f);
    auto* ball = findFirst<MeshRenderer>();
    EXPECT_EQ(ball->mesh, PrimitiveMesh::Capsule);
    EXPECT_FLOAT_EQ(ball->color.a, 0.5f);
    auto* beam = findFirst<LineRenderer>();
    EXPECT_EQ(beam->end, Vec3(0.f, 1.f, 10.f));
    EXPECT_FLOAT_EQ(beam->width, 0.25f);
    EXPECT_FALSE(beam->useWorldSpace);
    auto* fx = findFirst<Effect>();
    EXPECT_EQ(fx->kind, EffectKind::Flash);
    EXPECT_EQ(fx->puffs, 3);
    EXPECT_FLOAT_EQ(fx->lifetime, 2.f);
    EXPECT_FLOAT_EQ(fx->spread, 1.5f);
    EXPECT_FLOAT_EQ(fx->size, 0.5f);
}

TEST_F(RenderSceneData, AnUnknownShapeIsRefusedWithTheNamesItMayBe) {
    write("scenes/Yard.json", R"({"objects": [{"name": "Rock", "components": [{"type": "MeshRenderer", "mesh": "Pyramid"}]}]})");
    std::string error = prepareError();
    // The path counts from zero: first object, first component, then the field at fault.
    EXPECT_NE(error.find("/objects/0/components/0/mesh"), std::string::npos) << error;
    // The names are matched as one run of text, so their order, quotes and separators count too.
    EXPECT_NE(error.find("\"Box\", \"Sphere\", \"Capsule\", \"Cylinder\", \"Cone\", \"Plane\""), std::string::npos) << error;
}

}  // namespace
