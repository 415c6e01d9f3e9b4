// A shipped level that lost a piece the in-level menu or the level manager needs from its first frame
// on is refused at load, naming the file, the object and the field, instead of failing in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/SceneLibrary.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Every object of a scene's tree, depth first.
void eachObject(Json& list, const std::function<void(Json&)>& visit) {
    for (Json& o : list) {
        visit(o);
        if (o.contains("children")) eachObject(o["children"], visit);
    }
}

class ShippedNeeds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_temp = fs::temp_directory_path() / ("shipped-needs-test-" + std::to_string(::getpid()));
        fs::remove_all(s_temp);
        fs::create_directories(s_temp);
        fs::copy(GAME_ASSETS_DIR, s_temp / "assets", fs::copy_options::recursive);
        std::ifstream in(s_temp / "assets/scenes/Level1.json");
        std::stringstream text;
        text << in.rdbuf();
        s_level1 = Json::parse(text.str(), nullptr, true, true);
    }
    static void TearDownTestSuite() { fs::remove_all(s_temp); }
    void SetUp() override { resetAll(); }

    // Level1 changed by `edit`, prepared; the message, or "" when it loads.
    static std::string errorFor(const std::function<void(Json&)>& edit) {
        Json scene = s_level1;
        eachObject(scene["objects"], edit);
        std::ofstream(s_temp / "assets/scenes/Level1.json", std::ios::binary) << scene.dump(1);
        SceneLibrary library((s_temp / "assets").string());
        std::string error;
        return library.prepare("Level1", error) ? std::string() : error;
    }

    static fs::path s_temp;
    static Json s_level1;
};
fs::path ShippedNeeds::s_temp;
Json ShippedNeeds::s_level1;

TEST_F(ShippedNeeds, Level1WithoutAPieceTheGameNeedsIsRefused) {
    EXPECT_EQ(errorFor([](Json&) {}), "");

    std::string error = errorFor([](Json& o) {
        if (o.contains("components"))
            for (Json& c : o["components"])
                if (c["type"] == "MenuUSS") c.erase("ResumeButton");
    });
    EXPECT_EQ(error.rfind("assets/scenes/Level1.json: /objects/", 0), 0u) << error;
    EXPECT_NE(error.find(R"(MenuUSS of "Menu" needs its field "ResumeButton")"), std::string::npos) << error;

    error = errorFor([](Json& o) {
        if (o.value("tag", "") == "Orb") o["tag"] = "Untagged";
    });
    EXPECT_EQ(error.rfind("assets/scenes/Level1.json: /objects/", 0), 0u) << error;
    EXPECT_NE(error.find(R"(needs an object tagged "Orb" with an OrbController, and the scene has none)"), std::string::npos)
        << error;
}

}  // namespace
