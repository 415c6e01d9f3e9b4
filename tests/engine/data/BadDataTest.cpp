// Bad scene data is refused with one message naming the file, the JSON path and what was expected.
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
    // Starts out empty and has to come from scene data, while delay below has a default and may be
    // left out.
    Ref<SceneObject> button;
    float delay = 0.f;
    static void reflect(Reflector<NeedsButton>& r) {
        // required() applies to the field registered just before it, so it covers button and not
        // delay: a scene giving only button loads, one giving only delay is refused.
        r.field("button", &NeedsButton::button).required().field("delay", &NeedsButton::delay);
    }
};
ENG_COMPONENT(NeedsButton, Component)

// A manager that finds the hero by its tag on its first frame.
struct NeedsHero : Component {
    // The template argument matters as much as the tag: one object must carry both "Hero" and a
    // Mover to meet the need.
    static void reflect(Reflector<NeedsHero>& r) { r.needsTagged<Mover>("Hero"); }
};
ENG_COMPONENT(NeedsHero, Component)

}  // namespace datatest

using namespace eng;
using namespace datatest;
namespace fs = std::filesystem;

namespace {

// Replaces the whole file if it exists, which lets tests rewrite Bad.json again and again. The
// stream is a temporary, so it is flushed and closed by the end of its statement, before a library
// reads the file.
void write(const fs::path& file, const std::string& text) {
    // An ofstream does not create directories, so the first file written to scenes/, templates/ or
    // sprites/ relies on this.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// temp/outside.txt sits next to temp/assets, so reaching it means leaving assets/.
class BadData : public ::testing::Test {
protected:
    // Runs once for the suite, so these files are shared by its tests. A test that adds a template
    // has to remove it again, because validateAll's expected list depends on what templates/
    // holds.
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's files.
        s_temp = fs::temp_directory_path() / ("scene-data-test-" + std::to_string(::getpid()));
        // Process ids are reused, so a directory left by an earlier run could have the same name.
        fs::remove_all(s_temp);
        const fs::path a = s_temp / "assets";
        // The file really exists, so the refusal of "sprites/../../outside.txt" must come from
        // where the path leads and not from a missing file.
        write(s_temp / "outside.txt", "secret");
        // Both scenes the tests load by name are listed. Menu comes first and is the scene the
        // fallback test ends up in.
        write(a / "build.json", R"({"scenes": ["Menu", "Bad"]})");
        write(a / "scenes/Menu.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Menu"}]}]})");
        write(a / "templates/Coin.json", R"({"name": "Coin", "components": [{"type": "Mover"}]})");
        // CycleA and CycleB instance each other, so the same loop can be entered from either end,
        // and the messages differ by where it was entered.
        write(a / "templates/CycleA.json", R"({"name": "A", "children": [{"instance": "CycleB"}]})");
        write(a / "templates/CycleB.json", R"({"name": "B", "children": [{"instance": "CycleA"}]})");
        // The loop here runs through a component field instead of a child instance, so following
        // only children would not find it.
        write(a / "templates/SelfSpawn.json", R"({"name": "S", "components": [{"type": "Pointer", "spawn": {"template": "SelfSpawn"}}]})");
        // The fault sits in the template, not in the scene using it, so messages must name this
        // file first and the place of use after it.
        write(a / "templates/Broken.json", R"({"name": "X", "components": [{"type": "Mover", "speed": "fast"}]})");
        write(a / "templates/InnerRef.json", R"({"name": "T", "components": [{"type": "Pointer", "target": {"ref": "Nope"}}]})");
        // Three letters are enough: a scene using this sprite loads in these tests, so preparing
        // it does not depend on the file being a real image.
        write(a / "sprites/ok.png", "png");
        // The path text has no ".." and starts inside assets/, so only following the link shows
        // that it ends outside.
        fs::create_symlink(s_temp / "outside.txt", a / "sprites/escape.png");
    }
    static void TearDownTestSuite() { fs::remove_all(s_temp); }
    // Resets engine state before each test but leaves the files on disk, so Bad.json still holds
    // whatever the last test wrote.
    void SetUp() override { resetAll(); }

    // The message for a scene file holding `json`, or "" when it loads.
    static std::string errorFor(const std::string& json) {
        // Every call overwrites the same scene file, so a test needing particular content in
        // Bad.json must write it after its last errorFor call.
        write(s_temp / "assets/scenes/Bad.json", json);
        // A new library for each call means nothing read for an earlier version of Bad.json can
        // affect this result.
        SceneLibrary library((s_temp / "assets").string());
        std::string error;
        // Failure shows as a null result, with the reason put in error.
        auto prepared = library.prepare("Bad", error);
        return prepared ? std::string() : error;
    }

    // Set by SetUpTestSuite before the first test and then read by errorFor and the tests, which
    // is why it is static and not part of each fixture object.
    static fs::path s_temp;
};
// A static member that is not inline needs this one definition outside the class, or the program
// does not link.
fs::path BadData::s_temp;

// Serves two tables: kCases, where json is the text of a scene, and the build orders further down,
// where it is the text of build.json.
struct Case {
    const char* what;
    // Null only among the build orders, where it means that no file is written at all.
    const char* json;
    const char* message;  // after "assets/scenes/Bad.json: " unless it names another file
};

// Array positions in the paths count from 0. In "deep path",
// /objects/1/children/0/components/1/laps is the second root B, its first child C, and C's second
// Mover. For faults inside templates, the message starts with the file at fault and then works
// outwards: CycleB.json, used at CycleA.json, used from Bad.json.
const Case kCases[] = {
    {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": "high"}]}]})",
     R"(/objects/0/components/0/speed: expected a number, got "high")"},
    {"deep path", R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C", "components": [{"type": "Mover"}, {"type": "Mover", "laps": 1.5}]}]}]})",
     R"(/objects/1/children/0/components/1/laps: Mover.laps of "B/C": expected a whole number, got 1.5)"},
    {"short vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "/objects/0/position: expected an array of 3 numbers, got an array [1,2]"},
    {"enum name", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "mode": "Run"}]}]})",
     R"(/objects/0/components/0/mode: expected one of "Walk", "Fly", got "Run")"},
    {"record field", R"({"objects": [{"name": "A", "components": [{"type": "Media", "sounds": [{"name": "x", "volum": 1}]}]}]})",
     R"(/objects/0/components/0/sounds/0/volum: unknown field "volum")"},
    {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Mover2"}]}]})",
     R"(/objects/0/components/0/type: unknown component type "Mover2")"},
    {"abstract type", R"({"objects": [{"name": "A", "components": [{"type": "Shape"}]}]})",
     R"(/objects/0/components/0/type: component type "Shape" is abstract)"},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "jumpForce": 3}]}]})",
     R"(/objects/0/components/0/jumpForce: unknown field "jumpForce" on Mover)"},
    {"run-time state", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "m_travelled": 3}]}]})",
     R"(/objects/0/components/0/m_travelled: field "m_travelled" of Mover is run-time state (shown in the state dump, not set by scene data))"},
    {"component without type", R"({"objects": [{"name": "A", "components": [{"speed": 3}]}]})",
     R"(/objects/0/components/0: a component needs a "type")"},
    {"object without name", R"({"objects": [{"tag": "X"}]})", R"(/objects/0: an object needs a "name")"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
     R"(/objects/0/colour: unknown key "colour" (an object has name, tag, active, position, rotation, scale, survivesLoad, components, children))"},
    {"unknown top-level key", R"({"objects": [], "lights": []})", R"(/lights: unknown key "lights" (a scene file has objects))"},
    {"not a scene", "[1]", R"(expected a scene ({"objects": [...]}), got an array [1])"},
    {"survivor below a root", R"({"objects": [{"name": "A", "children": [{"name": "B", "survivesLoad": true}]}]})",
     "/objects/0/children/0/survivesLoad: only a root object can survive scene loads"},
    // references
    {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "target": {"ref": "A/Nope"}}]}]})",
     R"(/objects/0/components/0/target: no object at "A/Nope")"},
    {"missing component", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "mover": {"ref": "A"}}]}]})",
     R"(/objects/0/components/0/mover: "A" has no Mover)"},
    {"component of another type", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "mover": {"ref": "A", "component": "Menu"}}]}]})",
     "/objects/0/components/0/mover/component: expected a reference to a Mover, got a Menu"},
    {"reference as text", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "target": "A"}]}]})",
     R"(/objects/0/components/0/target: expected a reference ({"ref": "path"}), got "A")"},
    // bindings
    {"unknown operation", R"({"objects": [{"name": "A", "components": [{"type": "Menu"}, {"type": "Button", "onClick": [{"ref": "A", "component": "Menu", "op": "Quit"}]}]}]})",
     R"(/objects/0/components/1/onClick/0/op: Menu has no operation "Quit")"},
    {"text op given a number", R"({"objects": [{"name": "A", "components": [{"type": "Menu"}, {"type": "Button", "onClick": [{"ref": "A", "component": "Menu", "op": "LoadLevelByName", "arg": 2}]}]}]})",
     "/objects/0/components/1/onClick/0/arg: expected a text for LoadLevelByName, got 2"},
    {"argument to a plain op", R"({"objects": [{"name": "A", "components": [{"type": "Menu"}, {"type": "Button", "onClick": [{"ref": "A", "op": "Resume", "arg": "now"}]}]}]})",
     R"(/objects/0/components/1/onClick/0/arg: Resume takes no argument, got "now")"},
    {"missing argument", R"({"objects": [{"name": "A", "components": [{"type": "Menu"}, {"type": "Button", "onClick": [{"ref": "A", "component": "Menu", "op": "SetVolume"}]}]}]})",
     R"(/objects/0/components/1/onClick/0: expected an "arg" (a number) for SetVolume)"},
    {"no component has the op", R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"ref": "A", "op": "Fly"}]}]}]})",
     R"(/objects/0/components/0/onClick/0: "A" has no component with the operation "Fly")"},
    {"binding target missing", R"({"objects": [{"name": "A", "components": [{"type": "Button", "onHold": {"ref": "B", "op": "Press"}}]}]})",
     R"(/objects/0/components/0/onHold: no object at "B")"},
    // templates
    {"missing template", R"({"objects": [{"instance": "Ghost"}]})",
     R"(/objects/0/instance: no template "Ghost" (assets/templates/Ghost.json does not exist))"},
    {"missing template in a field", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "spawn": {"template": "Ghost"}}]}]})",
     R"(/objects/0/components/0/spawn/template: no template "Ghost" (assets/templates/Ghost.json does not exist))"},
    {"template name leaving assets", R"({"objects": [{"instance": "../../outside"}]})",
     R"(/objects/0/instance: template name "../../outside" leaves assets/)"},
    {"template cycle", R"({"objects": [{"instance": "CycleA"}]})",
     "assets/templates/CycleB.json: /children/0/instance: template cycle: CycleA -> CycleB -> CycleA"
     " (used at assets/templates/CycleA.json: /children/0/instance, from assets/scenes/Bad.json: /objects/0/instance)"},
    {"template naming itself", R"({"objects": [{"instance": "SelfSpawn"}]})",
     "assets/templates/SelfSpawn.json: /components/0/spawn/template: template cycle: SelfSpawn -> SelfSpawn"
     " (used at assets/scenes/Bad.json: /objects/0/instance)"},
    {"bad value in a template", R"({"objects": [{"instance": "Broken"}]})",
     R"(assets/templates/Broken.json: /components/0/speed: expected a number, got "fast")"
     " (used at assets/scenes/Bad.json: /objects/0/instance)"},
    {"dangling reference in a template", R"({"objects": [{"instance": "InnerRef"}]})",
     R"(assets/templates/InnerRef.json: /components/0/target: no object at "Nope")"
     " (used at assets/scenes/Bad.json: /objects/0/instance)"},
    {"override of a missing component", R"({"objects": [{"instance": "Coin", "set": {"Menu": {}}}]})",
     R"(/objects/0/set/Menu: the root of template "Coin" has no Menu)"},
    {"override of an unknown field", R"({"objects": [{"instance": "Coin", "set": {"Mover": {"sped": 1}}}]})",
     R"(/objects/0/set/Mover/sped: unknown field "sped" on Mover)"},
    {"unknown instance key", R"({"objects": [{"instance": "Coin", "components": []}]})",
     R"(/objects/0/components: unknown key "components" (an instance has instance, name, tag, active, position, rotation, scale, survivesLoad, set, children))"},
    // asset paths
    {"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Media", "sprite": {"sprite": "sprites/missing.png"}}]}]})",
     "/objects/0/components/0/sprite/sprite: no such file: assets/sprites/missing.png"},
    {"path with ..", R"({"objects": [{"name": "A", "components": [{"type": "Media", "sprite": {"sprite": "sprites/../../outside.txt"}}]}]})",
     R"(/objects/0/components/0/sprite/sprite: "sprites/../../outside.txt" leaves assets/)"},
    {"absolute path", R"({"objects": [{"name": "A", "components": [{"type": "Media", "clip": {"clip": "/etc/passwd"}}]}]})",
     R"(/objects/0/components/0/clip/clip: "/etc/passwd" leaves assets/ (a path is relative to assets/))"},
    {"link leading outside", R"({"objects": [{"name": "A", "components": [{"type": "Media", "sprite": {"sprite": "sprites/escape.png"}}]}]})",
     R"(/objects/0/components/0/sprite/sprite: "sprites/escape.png" leaves assets/)"},
    {"asset of the wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Media", "sprite": {"clip": "sprites/ok.png"}}]}]})",
     R"(/objects/0/components/0/sprite: expected {"sprite": "path below assets/"}, got an object {"clip":"sprites/ok.png"})"},
};

// Compares the complete text, so any change to the wording, path or quoting of a message has to be
// made in the table too.
TEST_F(BadData, EachFaultGivesItsOneMessage) {
    for (const Case& c : kCases) {
        std::string expected = c.message;
        // Matches at position 0 only. Messages such as the one ending in "leaves assets/" contain
        // the word further on and still get the scene file's name put in front.
        if (expected.rfind("assets/", 0) != 0) expected = "assets/scenes/Bad.json: " + expected;
        EXPECT_EQ(errorFor(c.json), expected) << c.what;
    }
}

// Guards against a loader that refuses everything, which the fault table alone could not tell
// apart. It also covers accepted variants: "sprites/./ok.png" stays inside assets/, and a
// reference to "A" without a component name finds the Mover there.
TEST_F(BadData, TheSameSceneWithoutTheFaultLoads) {
    // The table's faults are each one change away from a file that loads.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "A", "components": [{"type": "Menu"}, {"type": "Mover", "speed": 2},
        {"type": "Media", "sprite": {"sprite": "sprites/./ok.png"}},
        {"type": "Button", "onClick": [{"ref": "A", "component": "Menu", "op": "LoadLevelByName", "arg": "Menu"}]},
        {"type": "Pointer", "mover": {"ref": "A"}, "spawn": {"template": "Coin"}}]},
        {"instance": "Coin", "set": {"Mover": {"speed": 1}}}]})"),
              "");
}

TEST_F(BadData, MalformedJsonNamesLineAndColumn) {
    // Line 3 is `    {"name": "A" "tag": "B"}`: the parser stops on the closing quote of "tag", column 22.
    EXPECT_EQ(errorFor("// a comment is fine\n{\"objects\": [\n    {\"name\": \"A\" \"tag\": \"B\"}\n]}"),
              "assets/scenes/Bad.json: line 3, column 22: malformed JSON: syntax error while parsing object - "
              "unexpected string literal; expected '}'");
    EXPECT_EQ(errorFor("{\"objects\": [\n"), "assets/scenes/Bad.json: line 2, column 1: malformed JSON: syntax error "
                                                "while parsing value - unexpected end of input; expected '[', '{', or a literal");
}

TEST_F(BadData, ABadLevelFallsBackToTheMainMenu) {
    write(s_temp / "assets/scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": "high"}]}]})");
    // From here the engine gets its scenes from the files on disk, so Bad has to be written before
    // the load below.
    engine().setSceneSource(std::make_shared<SceneLibrary>((s_temp / "assets").string()));
    // True although the scene is faulty: the return value does not report the bad content,
    // lastLoadError does.
    EXPECT_TRUE(engine().loadScene("Bad"));
    EXPECT_EQ(engine().lastLoadError, R"(assets/scenes/Bad.json: /objects/0/components/0/speed: expected a number, got "high")");
    // The active scene is checked after one frame, by which time the fallback must have taken
    // place.
    engine().step(1.f / 60.f);
    EXPECT_EQ(activeScene().name(), "Menu");
}

// The vector comparison fixes the order as well as the texts. Broken is met through the scene
// first and is not listed again as a template of its own. The cycle gives two entries because
// entering at CycleA finds the fault in CycleB.json, and entering at CycleB finds it in
// CycleA.json.
TEST_F(BadData, ValidateAllReportsEveryBadFileOnce) {
    write(s_temp / "assets/scenes/Bad.json", R"({"objects": [{"instance": "Broken"}]})");
    SceneLibrary library((s_temp / "assets").string());
    EXPECT_EQ(library.validateAll(),
              (std::vector<std::string>{
                  R"(assets/templates/Broken.json: /components/0/speed: expected a number, got "fast")"
                  " (used at assets/scenes/Bad.json: /objects/0/instance)",
                  "assets/templates/CycleB.json: /children/0/instance: template cycle: CycleA -> CycleB -> CycleA"
                  " (used at assets/templates/CycleA.json: /children/0/instance)",
                  "assets/templates/CycleA.json: /children/0/instance: template cycle: CycleB -> CycleA -> CycleB"
                  " (used at assets/templates/CycleB.json: /children/0/instance)",
                  R"(assets/templates/InnerRef.json: /components/0/target: no object at "Nope")",
                  "assets/templates/SelfSpawn.json: /components/0/spawn/template: template cycle: SelfSpawn -> SelfSpawn",
              }));
}

TEST_F(BadData, BadBuildOrdersAreRefusedAtStartUp) {
    // These messages are compared as they stand, with no prefix added. For a name listed twice the
    // path points at the second entry, /scenes/1, since the first was still fine when read.
    const Case builds[] = {
        {"missing", nullptr, "assets/build.json: cannot read the file"},
        {"no scenes", R"({"levels": []})", R"(assets/build.json: expected {"scenes": ["MainMenu", ...]}, got an object {"levels":[]})"},
        {"extra key", R"({"scenes": [], "x": 1})", R"(assets/build.json: /x: unknown key "x" (the build has scenes))"},
        {"not names", R"({"scenes": ["Menu", 3]})", "assets/build.json: /scenes/1: expected a scene name, got 3"},
        {"listed twice", R"({"scenes": ["Menu", "Menu"]})", R"(assets/build.json: /scenes/1: "Menu" is listed twice)"},
        {"leaving assets", R"({"scenes": ["../../x"]})", R"(assets/build.json: /scenes/0: scene name "../../x" leaves assets/)"},
    };
    // Kept apart from the shared assets directory, so the good build.json there is untouched. The
    // directory is called builds, yet messages still say assets/build.json: the prefix is a fixed
    // label for the root, not its name on disk.
    const fs::path root = s_temp / "builds";
    for (const Case& c : builds) {
        // Clears the build.json of the case before, so a case with null json really finds no file.
        fs::remove_all(root);
        fs::create_directories(root);
        if (c.json) write(root / "build.json", c.json);
        std::string error;
        // open reports a bad build by returning null and filling error, so a caller gets no
        // library to use.
        EXPECT_EQ(SceneLibrary::open(root.string(), error), nullptr) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
        // Constructing directly does give an object, but one that reports not ok, counts no scenes
        // and prepares none.
        SceneLibrary library(root.string());
        EXPECT_FALSE(library.ok()) << c.what;
        EXPECT_EQ(library.sceneCount(), 0) << c.what;
        // Asking for a scene from such a library gives the build order's message again, not one
        // about the scene Menu being absent.
        EXPECT_EQ(library.prepare("Menu", error), nullptr) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
}


// ---- numbers against their type; what the game needs from its first frame on ----

// A Mover on "A/B" with the given fields, after a Menu.
std::string moverWith(const std::string& fields) {
    // The text goes in as it stands, so fields must hold at least one JSON member and no outer
    // braces; empty text would leave a trailing comma. Menu takes index 0, which puts the Mover at
    // /objects/0/children/0/components/1.
    return R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Menu"}, {"type": "Mover", )" +
           fields + "}]}]}]}";
}

// Ends in "got " so that a case can append the offending value directly.
const std::string kInt = "expected a whole number within 32 bits (-2147483648 to 2147483647), got ";
const std::string kFloat = "expected a number a float can hold (finite, at most 3.4e38 in size), got ";

TEST_F(BadData, NumbersOutsideTheirTypeAreRefused) {
    // Holds the parts of a message that vary; the loop below puts them together with the fixed
    // path of the Mover.
    struct Number {
        const char* fields;
        // For a vector this reaches down to the element, as in "/axis/1", while the field name in
        // the message stays "axis".
        const char* at;  // below the component
        const char* field;
        std::string rule;
        // Kept apart from the input because numbers are written in the message's own form: 1e30
        // comes back as 1e+30.
        const char* got;  // the value as the message writes it
    };
    // 2147483648 and -2147483649 lie one step beyond the int range, and 18446744073709551615 is
    // the largest unsigned 64-bit value, which a careless conversion could turn into -1. 2.5 is
    // within range but not whole, so it gets a different rule. 3.5e38 is just above the largest
    // float, about 3.4028e38, though a double holds it easily.
    const Number cases[] = {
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
    // For "laps": 2.5 the parts join to "...components/1/laps: Mover.laps of "A/B": expected a
    // whole number, got 2.5".
    for (const Number& c : cases)
        EXPECT_EQ(errorFor(moverWith(c.fields)), std::string("assets/scenes/Bad.json: /objects/0/children/0/components/1") +
                                                     c.at + ": Mover." + c.field + " of \"A/B\": " + c.rule + c.got)
            << c.fields;

    // The same rules outside components' own fields: a transform, a record in a list, an operation's number.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "A", "position": [0, 3.5e38, 0]}]})"),
              "assets/scenes/Bad.json: /objects/0/position/1: position of \"A\": " + kFloat + "3.5e+38");
    // The path goes down to the record's volume, but the field named is Media.sounds, the
    // component's own field that holds the list.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "A", "components": [{"type": "Media", "sounds": [{"volume": 1e300}]}]}]})"),
              "assets/scenes/Bad.json: /objects/0/components/0/sounds/0/volume: Media.sounds of \"A\": " + kFloat + "1e+300");
    // An operation's argument belongs to no field, so the message leaves out the "field of object"
    // part and ends with the operation's name instead.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "A", "components": [{"type": "Menu"}, {"type": "Button", "onClick": [{"ref": "A", "op": "SetVolume", "arg": 1e39}]}]}]})"),
              "assets/scenes/Bad.json: /objects/0/components/1/onClick/0/arg: " + kFloat + "1e+39 for SetVolume");
}

TEST_F(BadData, NumbersAtTheEdgesOfTheirTypeLoad) {
    // The largest int, a float close to the lower limit, and 1e-50, which is too small for a float
    // but must not be refused as out of range.
    write(s_temp / "assets/scenes/Bad.json", moverWith(R"("laps": 2147483647, "speed": -3.4e38, "axis": [3.0e38, 1e-50, -0.0])"));
    SceneLibrary library((s_temp / "assets").string());
    std::string error;
    auto prepared = library.prepare("Bad", error);
    // Stops the test here on failure, since the next step hands the pointer over to the engine.
    ASSERT_TRUE(prepared) << error;
    // Loads at once instead of on a later frame, so the Mover can be looked up right after it.
    engine().loadSceneNow(std::move(prepared));
    Mover* m = activeScene().findFirst<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->laps, 2147483647);
    EXPECT_EQ(m->speed, -3.4e38f);
    // 1e-50 lies below the smallest float above zero and becomes 0. The -0.0 also passes, because
    // negative zero compares equal to zero.
    EXPECT_EQ(m->axis, Vec3(3.0e38f, 0.f, 0.f));

    // The lowest int must load, and so must 3.0 and -0.0: what counts is whether the value is
    // whole, not whether it is written with a decimal point.
    for (const char* laps : {"-2147483648", "3.0", "-0.0"})
        EXPECT_EQ(errorFor(moverWith(std::string(R"("laps": )") + laps)), "") << laps;
}

TEST_F(BadData, ARequiredFieldMustBeGivenAndNotNull) {
    // A field left out has no place in the file, so the path stops at the component and the
    // message names the field and the kind of value it takes.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Canvas", "children": [{"name": "Menu", "components": [{"type": "Menu"}, {"type": "NeedsButton", "delay": 1}]}]}]})"),
              "assets/scenes/Bad.json: /objects/0/children/0/components/1: NeedsButton of \"Canvas/Menu\" needs its field "
              "\"button\" (a reference ({\"ref\": \"path\"})), which is not given");
    // An explicit null does have a place, so here the path goes on to /button and the wording
    // differs.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Canvas", "components": [{"type": "NeedsButton", "button": null}]}]})"),
              "assets/scenes/Bad.json: /objects/0/components/0/button: NeedsButton.button of \"Canvas\": a value is required here, got null");
    // A template's component needs it in the template file, which the message names, then the use.
    write(s_temp / "assets/templates/Panel.json", R"({"name": "Panel", "components": [{"type": "NeedsButton"}]})");
    EXPECT_EQ(errorFor(R"({"objects": [{"instance": "Panel"}]})"),
              "assets/templates/Panel.json: /components/0: NeedsButton of \"Panel\" needs its field \"button\" "
              "(a reference ({\"ref\": \"path\"})), which is not given (used at assets/scenes/Bad.json: /objects/0/instance)");
    // validateAll reports every bad template it finds, so leaving Panel.json behind would add an
    // entry to that test's list when the tests run in another order.
    fs::remove(s_temp / "assets/templates/Panel.json");
    // The same component with only button given loads, which shows that delay is optional.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Canvas", "components": [{"type": "NeedsButton", "button": {"ref": "Canvas"}}]}]})"), "");
}

TEST_F(BadData, AnObjectLookedUpByTagMustBeInTheScene) {
    // The path points at the component that has the need, as there is no faulty line to point at.
    // The same text is expected whether the tag is absent or is there without a Mover.
    const std::string need = "assets/scenes/Bad.json: /objects/0/components/0: NeedsHero of \"Manager\" needs an object "
                             "tagged \"Hero\" with a Mover, and the scene has none";
    // The manager is the scene's only object here, so nothing carries the tag at all.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Manager", "components": [{"type": "NeedsHero"}]}]})"), need);
    // The tag alone is not enough: the component is what the game uses.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Manager", "components": [{"type": "NeedsHero"}]}, {"name": "H", "tag": "Hero"}]})"), need);
    // Found anywhere in the scene, inactive too, after the manager as well as before.
    EXPECT_EQ(errorFor(R"({"objects": [{"name": "Manager", "components": [{"type": "NeedsHero"}]},
                                        {"name": "W", "children": [{"name": "H", "tag": "Hero", "active": false, "components": [{"type": "Mover"}]}]}]})"),
              "");
}

}  // namespace
