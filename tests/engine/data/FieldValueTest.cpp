// Numbers are checked against the type they land in, and what the game needs from its first frame on
// is required: both are refused at load, naming the file, the object, the field, the value and the rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "DataComponents.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"

namespace datatest {

// A menu that shows its button from the first frame on: without one it could only throw.
struct NeedsButton : Component {
    Ref<SceneObject> button;
    float delay = 0.f;
    static void reflect(Reflector<NeedsButton>& r) {
        r.field("button", &NeedsButton::button).required().field("delay", &NeedsButton::delay);
    }
};
// A manager that finds the hero by its tag on its first frame.
struct NeedsHero : Component {
    static void reflect(Reflector<NeedsHero>& r) { r.needsTagged<Mover>("Hero"); }
};

}  // namespace datatest

namespace datatest {
ENG_COMPONENT(NeedsButton, Component)
ENG_COMPONENT(NeedsHero, Component)
}  // namespace datatest

using namespace eng;
using namespace datatest;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class FieldValues : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_temp = fs::temp_directory_path() / ("field-value-test-" + std::to_string(::getpid()));
        fs::remove_all(s_temp);
        write(s_temp / "assets/build.json", R"({"scenes": ["Menu", "Bad"]})");
        write(s_temp / "assets/scenes/Menu.json", R"({"objects": []})");
        write(s_temp / "assets/templates/Panel.json", R"({"name": "Panel", "components": [{"type": "NeedsButton"}]})");
    }
    static void TearDownTestSuite() { fs::remove_all(s_temp); }
    void SetUp() override { resetAll(); }

    // The scene file holding `json`, prepared; `error` gets the message when it is refused.
    static std::unique_ptr<PreparedScene> prepare(const std::string& json, std::string& error) {
        write(s_temp / "assets/scenes/Bad.json", json);
        SceneLibrary library((s_temp / "assets").string());
        return library.prepare("Bad", error);
    }
    static std::string errorFor(const std::string& json) {
        std::string error;
        return prepare(json, error) ? std::string() : error;
    }
    // A Mover on "A/B" with the given fields, after a Menu.
    static std::string moverWith(const std::string& fields) {
        return R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Menu"}, {"type": "Mover", )" +
               fields + "}]}]}]}";
    }

    static fs::path s_temp;
};
fs::path FieldValues::s_temp;

const std::string kInt = "expected a whole number within 32 bits (-2147483648 to 2147483647), got ";
const std::string kFloat = "expected a number a float can hold (finite, at most 3.4e38 in size), got ";

TEST_F(FieldValues, NumbersOutsideTheirTypeAreRefused) {
    struct Case {
        const char* fields;
        const char* at;  // below the component
        const char* field;
        std::string rule;
        const char* got;  // the value as the message writes it
    };
    const Case cases[] = {
        {R"("laps": 1e30)", "/laps", "laps", kInt, "1e+30"},
        {R"("laps": 3.5e38)", "/laps", "laps", kInt, "3.5e+38"},
        {R"("laps": 2147483648)", "/laps", "laps", kInt, "2147483648"},
        {R"("laps": -2147483649)", "/laps", "laps", kInt, "-2147483649"},
        {R"("laps": 18446744073709551615)", "/laps", "laps", kInt, "18446744073709551615"},
        {R"("laps": 2.5)", "/laps", "laps", "expected a whole number, got ", "2.5"},
        {R"("speed": 3.5e38)", "/speed", "speed", kFloat, "3.5e+38"},
        {R"("speed": -1e308)", "/speed", "speed", kFloat, "-1e+308"},
        {R"("axis": [0, 1e308, 0])", "/axis/1", "axis", kFloat, "1e+308"},
        {R"("colour": [1, 0, 4e38])", "/colour/2", "colour", kFloat, "4e+38"},
        {R"("turn": [0, 0, 1e39])", "/turn/2", "turn", kFloat, "1e+39"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorFor(moverWith(c.fields)), std::string("assets/scenes/Bad.json: /objects/0/children/0/components/1") +
                                                     c.at + ": Mover." + c.field + " of \"A/B\": " + c.rule + c.got)
            << c.fields;

    // The same rules outside components: an object's transform, a record inside a list, an operation's number.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "A", "position": [0, 3.5e38, 0]}]})"),
              "assets/scenes/Bad.json: /objects/0/position/1: position of \"A\": " + kFloat + "3.5e+38");
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "A", "components": [{"type": "Media", "sounds": [{"volume": 1e300}]}]}]})"),
              "assets/scenes/Bad.json: /objects/0/components/0/sounds/0/volume: Media.sounds of \"A\": " + kFloat + "1e+300");
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "A", "components": [{"type": "Menu"}, {"type": "Button", "onClick": [{"ref": "A", "op": "SetVolume", "arg": 1e39}]}]}]})"),
              "assets/scenes/Bad.json: /objects/0/components/1/onClick/0/arg: " + kFloat + "1e+39 for SetVolume");
}

TEST_F(FieldValues, NumbersAtTheEdgesOfTheirTypeLoad) {
    std::string error;
    auto prepared = prepare(moverWith(R"("laps": 2147483647, "speed": -3.4e38, "axis": [3.0e38, 1e-50, -0.0])"), error);
    ASSERT_TRUE(prepared) << error;
    engine().loadSceneNow(std::move(prepared));
    Mover* m = activeScene().findFirst<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->laps, 2147483647);
    EXPECT_EQ(m->speed, -3.4e38f);
    EXPECT_EQ(m->axis, Vec3(3.0e38f, 0.f, 0.f));

    for (const char* laps : {"-2147483648", "3.0", "-0.0"})
        EXPECT_EQ(errorFor(moverWith(std::string(R"("laps": )") + laps)), "") << laps;
}

TEST_F(FieldValues, ARequiredFieldMustBeGivenAndNotNull) {
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Canvas", "children": [{"name": "Menu", "components": [{"type": "Menu"}, {"type": "NeedsButton", "delay": 1}]}]}]})"),
              "assets/scenes/Bad.json: /objects/0/children/0/components/1: NeedsButton of \"Canvas/Menu\" needs its field "
              "\"button\" (a reference ({\"ref\": \"path\"})), which is not given");
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Canvas", "components": [{"type": "NeedsButton", "button": null}]}]})"),
              "assets/scenes/Bad.json: /objects/0/components/0/button: NeedsButton.button of \"Canvas\": a value is required here, got null");
    // A template's component needs it in the template file, which the message names.
    EXPECT_EQ(errorFor(R"({"objects": [{"instance": "Panel"}]})"),
              "assets/templates/Panel.json: /components/0: NeedsButton of \"Panel\" needs its field \"button\" "
              "(a reference ({\"ref\": \"path\"})), which is not given");
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Canvas", "components": [{"type": "NeedsButton", "button": {"ref": "Canvas"}}]}]})"), "");
}

TEST_F(FieldValues, AnObjectLookedUpByTagMustBeInTheScene) {
    const std::string need = "assets/scenes/Bad.json: /objects/0/components/0: NeedsHero of \"Manager\" needs an object "
                             "tagged \"Hero\" with a Mover, and the scene has none";
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Manager", "components": [{"type": "NeedsHero"}]}]})"), need);
    // The tag alone is not enough: the component is what the game uses.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Manager", "components": [{"type": "NeedsHero"}]}, {"name": "H", "tag": "Hero"}]})"), need);
    // Found anywhere in the scene, inactive too, after the manager as well as before.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Manager", "components": [{"type": "NeedsHero"}]},
                                        {"name": "W", "children": [{"name": "H", "tag": "Hero", "active": false, "components": [{"type": "Mover"}]}]}]})"),
              "");
}

}  // namespace
