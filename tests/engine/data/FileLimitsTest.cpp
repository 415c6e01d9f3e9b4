// Scene and template files past the reader's limits, or shaped to exhaust it, are refused with the
// file, the JSON path, the line and column and the limit; nothing of them overflows the stack.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DataComponents.h"
#include "engine/core/Engine.h"
#include "engine/data/LoadedScene.h"
#include "engine/data/SceneLibrary.h"

using namespace eng;
using namespace datatest;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Objects nested `levels` deep, each the only child of the one above: {"name": "o", "children": [...]}.
std::string nestedObjects(size_t levels) {
    std::string s;
    for (size_t i = 0; i < levels; ++i) s += R"({"name": "o", "children": [)";
    for (size_t i = 0; i < levels; ++i) s += "]}";
    return s;
}

// The JSON pointer of the object `levels` deep in nestedObjects below /objects/0.
std::string nestedPointer(size_t levels) {
    std::string s = "/objects/0";
    for (size_t i = 1; i < levels; ++i) s += "/children/0";
    return s;
}

class FileLimits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_temp = fs::temp_directory_path() / ("scene-limits-test-" + std::to_string(::getpid()));
        fs::remove_all(s_temp);
        write(s_temp / "assets/build.json", R"({"scenes": ["Menu", "Bad"]})");
        write(s_temp / "assets/scenes/Menu.json", R"({"objects": []})");
        write(s_temp / "assets/templates/Coin.json",
              R"({"name": "Coin", "components": [{"type": "Mover"}, {"type": "Pointer", "target": {"ref": "Shine"}}],
                  "children": [{"name": "Shine", "components": [{"type": "Mover", "tags": ["a", "b"]}]}]})");
        write(s_temp / "assets/templates/Tall.json", nestedObjects(40));
        write(s_temp / "assets/templates/Broken.json", R"({"name": "X", "components": [{"type": "Mover", "speed": "fast"}]})");
        write(s_temp / "assets/templates/UsesBroken.json", R"({"name": "Y", "children": [{"instance": "Broken"}]})");
        write(s_temp / "assets/templates/Huge.json", "{\"name\": \"H\",\n \"speed\": 1e999}");
    }
    static void TearDownTestSuite() { fs::remove_all(s_temp); }
    void SetUp() override { resetAll(); }

    static std::unique_ptr<PreparedScene> prepare(const std::string& json, std::string& error) {
        fs::remove(s_temp / "assets/scenes/Bad.json");
        write(s_temp / "assets/scenes/Bad.json", json);
        SceneLibrary library((s_temp / "assets").string());
        return library.prepare("Bad", error);
    }
    // The message for a scene file holding `json`, or "" when it loads.
    static std::string errorFor(const std::string& json) {
        std::string error;
        return prepare(json, error) ? std::string() : error;
    }
    static std::string scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

    static fs::path s_temp;
};
fs::path FileLimits::s_temp;

TEST_F(FileLimits, EachLimitIsRefusedWithItsPlaceAndNumber) {
    std::string longList = R"({"objects": [{"name": "A", "components": [{"type": "Mover", "tags": [)";
    for (int i = 0; i <= 100'000; ++i) longList += i ? ",\"t\"" : "\"t\"";
    longList += "]}]}]}";
    const size_t column = longList.find(R"("t")") + 4 * 100'000 + 3;  // the 100,001st entry's closing quote
    // A few hundred bytes of templates, each ten copies of the one before: Times6 would hold
    // 1,111,111 objects; it is refused at its fifth copy of Times5 (111,111 objects each).
    for (int level = 1; level <= 6; ++level) {
        std::string tpl = R"({"name": "n", "children": [)";
        for (int i = 0; i < 10; ++i)
            tpl += std::string(i ? "," : "") +
                   (level == 1 ? std::string(R"({"name": "c")") : R"({"instance": "Times)" + std::to_string(level - 1) + "\"") + "}";
        write(s_temp / ("assets/templates/Times" + std::to_string(level) + ".json"), tpl + "]}");
    }

    // Templates that each name the next: reading one reads the next inside it.
    for (int i = 0; i < 40; ++i)
        write(s_temp / ("assets/templates/Chain" + std::to_string(i) + ".json"),
              R"({"name": "c", "components": [{"type": "Pointer", "spawn": {"template": "Chain)" + std::to_string(i + 1) + "\"}}]}");

    struct Case {
        const char* what;
        std::string json;
        std::string message;  // after "assets/scenes/Bad.json: " unless it names another file
    };
    const Case cases[] = {
        // Thousands of levels used to overflow the stack; the parser stops at the 257th.
        {"JSON nesting", scene(nestedObjects(100'000)),
         nestedPointer(128) + ": line 1, column " + std::to_string(13 + 27 * 127 + 1) +
             ": nested deeper than 256 levels (the limit)"},
        {"object nesting", scene(nestedObjects(65)),
         nestedPointer(65) + ": objects nested deeper than 64 levels (the limit)"},
        {"template copies nesting", scene(nestedObjects(30).insert(27 * 30, R"({"instance": "Tall"})")),
         nestedPointer(31) +
             R"(/instance: template "Tall" is 40 levels deep; here it would nest objects deeper than 64 levels (the limit))"},
        {"array length", longList,
         "/objects/0/components/0/tags: line 1, column " + std::to_string(column) +
             ": more than 100000 entries in one array (the limit)"},
        {"objects with copies", scene(R"({"instance": "Times6"})"),
         "assets/templates/Times6.json: /children/4/instance: more than 500000 objects in one file, template copies "
         "included (the limit) (used at assets/scenes/Bad.json: /objects/0/instance)"},
        {"number out of range", "{\"objects\": [\n  {\"name\": \"A\", \"position\": [1e999, 0, 0]}]}",
         "line 2, column 30: malformed JSON: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        const std::string expected = c.message.rfind("assets/", 0) == 0 ? c.message : "assets/scenes/Bad.json: " + c.message;
        EXPECT_EQ(errorFor(c.json), expected) << c.what;
    }

    // Reading a template reads those it names inside it: a chain of 40 stops at 32, with every use.
    const std::string chain = errorFor(scene(R"({"name": "A", "components": [{"type": "Pointer", "spawn": {"template": "Chain0"}}]})"));
    EXPECT_EQ(chain.substr(0, chain.find(" (used at ")),
              R"(assets/templates/Chain31.json: /components/0/spawn/template: template "Chain32" would be read inside 32 others )"
              "(Chain0 -> ...; the limit is 32)");
    EXPECT_NE(chain.find("(used at assets/templates/Chain30.json: /components/0/spawn/template, from assets/templates/Chain29.json"),
              std::string::npos);
    EXPECT_TRUE(chain.ends_with(", from assets/scenes/Bad.json: /objects/0/components/0/spawn/template)")) << chain;

    // One level less than each limit loads.
    EXPECT_EQ(errorFor(scene(nestedObjects(64))), "");
    EXPECT_EQ(errorFor(scene(nestedObjects(24).insert(27 * 24, R"({"instance": "Tall"})"))), "");
}

TEST_F(FileLimits, AFileTooLargeOrNotAFileIsNotRead) {
    std::string big = R"({"objects": []})";
    big.resize((32u << 20) + 1, ' ');
    EXPECT_EQ(errorFor(big), "assets/scenes/Bad.json: larger than the 32 MB a data file may have (33554433 bytes)");

    // A FIFO with no writer used to block the load for ever.
    fs::remove(s_temp / "assets/scenes/Bad.json");
    ASSERT_EQ(::mkfifo((s_temp / "assets/scenes/Bad.json").c_str(), 0600), 0);
    SceneLibrary library((s_temp / "assets").string());
    std::string error;
    EXPECT_EQ(library.prepare("Bad", error), nullptr);
    EXPECT_EQ(error, "assets/scenes/Bad.json: not a regular file");
    fs::remove(s_temp / "assets/scenes/Bad.json");
}

TEST_F(FileLimits, AFaultInATemplateNamesTheTemplateThenEachUse) {
    EXPECT_EQ(errorFor(scene(R"({"name": "A"}, {"instance": "UsesBroken"})")),
              R"(assets/templates/Broken.json: /components/0/speed: expected a number, got "fast")"
              " (used at assets/templates/UsesBroken.json: /children/0/instance, from assets/scenes/Bad.json: /objects/1/instance)");
    EXPECT_EQ(errorFor(scene(R"({"name": "A", "components": [{"type": "Pointer", "spawn": {"template": "Huge"}}]})")),
              "assets/templates/Huge.json: line 2, column 11: malformed JSON: number overflow parsing '1e999'"
              " (used at assets/scenes/Bad.json: /objects/0/components/0/spawn/template)");
}

TEST_F(FileLimits, TwentyThousandCopiesShareOneReadingOfTheirTemplate) {
    std::string copies;
    for (int i = 0; i < 20'000; ++i) copies += std::string(i ? "," : "") + R"({"instance": "Coin", "position": [1, 2, 3]})";
    std::string error;
    auto prepared = prepare(scene(copies), error);
    ASSERT_NE(prepared, nullptr) << error;
    EXPECT_EQ(static_cast<LoadedScene&>(*prepared).objectCount(), 40'000u);
    // Through the engine, as the game loads it.
    engine().setSceneSource(std::make_shared<SceneLibrary>((s_temp / "assets").string()));
    ASSERT_TRUE(engine().loadScene("Bad"));
    engine().step(1.f / 60.f);
    ASSERT_EQ(activeScene().name(), "Bad") << engine().lastLoadError;
    ASSERT_EQ(activeScene().objects().size(), 40'000u);
    // The copies' own references point into each copy.
    SceneObject& last = *activeScene().objects()[39'998];
    EXPECT_EQ(last.getComponent<Pointer>()->target.get(), last.findChild("Shine"));
}

}  // namespace
