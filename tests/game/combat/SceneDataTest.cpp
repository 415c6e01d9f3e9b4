// Combat in scene data: a turret naming a template without a projectile is refused when its scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

// Builds a small asset tree in a temporary directory and has SceneLibrary prepare two scenes that
// differ only in the template their turret names. The temporary stream closes at the end of its
// statement, so each file is complete before the library reads it.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(CombatSceneData, TurretWithATemplateThatIsNoProjectileIsRefused) {
    resetAll();
    // The process id keeps parallel runs apart, and the removal below clears leftovers from an
    // earlier run that had the same id.
    const fs::path root = fs::temp_directory_path() / ("combat-data-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path a = root / "assets";
    write(a / "build.json", R"({"scenes": ["Good", "Bad"]})");
    write(a / "templates/Shot.json", R"({"name": "Shot", "components": [{"type": "NormalProjectile", "speed": 8}]})");
    write(a / "templates/Rock.json", R"({"name": "Rock", "components": [{"type": "SphereCollider"}]})");
    const char* scene = R"({"objects": [{"name": "Turret", "components": [
        {"type": "ShootingSystem", "projectile": {"template": "%s"}}]}]})";
    char good[512], bad[512];
    std::snprintf(good, sizeof good, scene, "Shot");
    std::snprintf(bad, sizeof bad, scene, "Rock");
    write(a / "scenes/Good.json", good);
    write(a / "scenes/Bad.json", bad);

    SceneLibrary library(a.string());
    std::string error;
    // The control case: it shows the shared scene text is acceptable, so the refusal of Bad comes
    // down to its template.
    EXPECT_NE(library.prepare("Good", error), nullptr) << error;
    EXPECT_EQ(library.prepare("Bad", error), nullptr);
    EXPECT_EQ(error,
              "assets/scenes/Bad.json: /objects/0/components/0/projectile: template \"Rock\" has no projectile "
              "(NormalProjectile, TrackingProjectile or BeamProjectile) on its root");
    fs::remove_all(root);
}

}  // namespace
