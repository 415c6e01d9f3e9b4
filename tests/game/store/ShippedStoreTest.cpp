// The shipped data: the store scene loaded by name outside the build order, the 64 cannons and
// their prices, the catalogue and the equipped cannon in every level (also from a hand-edited
// profile), and the build.json list of scenes loaded by name.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"
#include "engine/app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "profile/GameManager.h"
#include "store/Cannon.h"
#include "store/CannonArray.h"
#include "store/StoreManager.h"

using namespace eng;
using namespace game;
namespace fs = std::filesystem;

namespace {

// Checks the shipped assets by running the real game headless on a throwaway profile file, then
// inspecting the live scene and its catalogue. Tests that need a particular profile write it to
// disk first, because the game picks its cannon from that file when it starts. After a start, the
// helpers read the engine's global state, so what they return describes the scene started last.
// The final test starts no game and feeds small hand-made build lists straight to the scene
// library.
const char* const kLevels[] = {"Level1", "Level2", "Level3"};

// Starts the game headless in `scene` with the profile file `prefs`.
void start(const std::string& scene, const std::string& prefs) {
    Options o;
    o.headless = true;
    o.scene = scene;
    o.prefs = prefs;
    std::string error;
    ASSERT_TRUE(startGame(o, error)) << error;
}

// Searches the active scene only, so the 64 templates held by the catalogue are not counted and an
// equipped cannon gives exactly one entry.
std::vector<SceneObject*> placedCannons() {
    std::vector<SceneObject*> out;
    for (Cannon* c : activeScene().findAll<Cannon>()) out.push_back(&c->object());
    return out;
}

class ShippedStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time from sharing a profile.
        prefs = (fs::temp_directory_path() / ("store-shipped-" + std::to_string(::getpid()) + ".sqlite")).string();
        fs::remove(prefs);
    }
    void TearDown() override {
        // Closed first, so the file is no longer in use when it is removed.
        preferences().close();
        fs::remove(prefs);
    }
    // A profile written by hand, as a player editing the file would leave it.
    void writeProfile(std::initializer_list<std::pair<const char*, int>> keys) {
        // A separate store on the same path, committed and closed before the game opens the file.
        PreferenceStore file;
        ASSERT_TRUE(file.open(prefs, nullptr));
        for (auto& [k, v] : keys) file.setInt(k, v);
        file.commit();
        file.close();
    }
    std::string prefs;
};

TEST_F(ShippedStore, StoreLoadsByNameOutsideThePlayingOrder) {
    SceneLibrary library(GAME_ASSETS_DIR);
    ASSERT_TRUE(library.ok()) << library.error();
    EXPECT_EQ(library.byNameScenes(), std::vector<std::string>{"Store"});
    // The last level's index + 1 leads nowhere, never into the store.
    EXPECT_EQ(library.nameAt(library.sceneCount()), "");
    start("Store", prefs);
    EXPECT_EQ(activeScene().name(), "Store");
    // A build index of -1 marks a scene outside the playing order.
    EXPECT_EQ(activeScene().buildIndex(), -1);
    // The catalogue reached through the profile's holder built every card.
    ASSERT_TRUE(StoreManager::instance);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(GameManager::instance->object().getComponent<CannonArray>());
    EXPECT_EQ(findObject("Card Holder")->childCount(), 64);
    EXPECT_TRUE(findObject("cannonImage"));
    EXPECT_EQ(findObject("cannonImage")->parent()->name(), "Equiped Panel");
    EXPECT_FALSE(StoreManager::instance->notEnoughCoinsPanel->activeSelf());
}

TEST_F(ShippedStore, SixtyFourCannonsWithRisingPricesInEveryCatalogue) {
    for (const char* scene : {"Store", "Level1", "Level2", "Level3"}) {
        SCOPED_TRACE(scene);
        start(scene, prefs);
        CannonArray* catalogue = findFirst<CannonArray>();
        ASSERT_TRUE(catalogue);
        ASSERT_EQ(catalogue->count(), 64);
        ASSERT_EQ(catalogue->cannonImages.size(), 64u);
        // Starts below zero so that the free cannon 0 passes the strict comparison (0 > -1); from
        // there on an equal price fails as well as a lower one.
        int last = -1;
        for (int n = 0; n < 64; ++n) {
            EXPECT_EQ(catalogue->nameAt(n), GameManager::ownershipKey(n));
            EXPECT_EQ(catalogue->cannonImages[static_cast<size_t>(n)].path, "cannons/Buyable_" + std::to_string(n) + ".png");
            const Cannon* c = catalogue->cannonAt(n);
            ASSERT_TRUE(c) << n;
            EXPECT_GT(c->cost, last) << n;
            last = c->cost;
        }
        EXPECT_EQ(catalogue->cannonAt(0)->cost, 0);
        // After the loop this is the price of cannon 63, the dearest.
        EXPECT_GE(last, 2000);
        EXPECT_LE(last, 9999);
    }
}

TEST_F(ShippedStore, EquippedCannonStandsInEveryLevelAtItsTemplatesSpot) {
    writeProfile({{"HasPlayedBefore", 0}, {"Buyable_0", 1}, {"Buyable_37", 1}, {"Cannon Index", 37}});
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        start(level, prefs);
        CannonArray* catalogue = findFirst<CannonArray>();
        ASSERT_TRUE(catalogue);
        auto placed = placedCannons();
        ASSERT_EQ(placed.size(), 1u);
        const SceneObject& tpl = catalogue->cannonPrefabs[37]->root();
        EXPECT_EQ(placed[0]->name(), "Buyable_37");
        // Without a parent, world and local placement coincide, which lets the next checks compare
        // world values with the template's local ones.
        EXPECT_EQ(placed[0]->parent(), nullptr);
        EXPECT_EQ(placed[0]->position(), tpl.localPosition());
        EXPECT_EQ(placed[0]->rotation(), tpl.localRotation());
        // Half a second of game time, enough for physics to act on the cannon before it is looked
        // at again.
        engine().runFrames(30, 1.f / 60.f);
        EXPECT_EQ(placedCannons().size(), 1u);  // stays, and nothing knocked it away
        EXPECT_EQ(placed[0]->position(), tpl.localPosition());
    }
}

TEST_F(ShippedStore, FreshProfileEquipsCannonZero) {
    for (const char* level : kLevels) {
        // No profile is written here: the first level starts without a file, and the later ones
        // reuse what the earlier starts left.
        start(level, prefs);
        auto placed = placedCannons();
        ASSERT_EQ(placed.size(), 1u) << level;
        EXPECT_EQ(placed[0]->name(), "Buyable_0");
    }
}

TEST_F(ShippedStore, EquippedIndexOutsideTheCataloguePlacesNone) {
    // Valid indices run from 0 to 63, so 64 is the first one past the end; 1000 is far beyond it
    // and -1 lies below the start.
    for (int index : {64, 1000, -1}) {
        SCOPED_TRACE(index);
        writeProfile({{"HasPlayedBefore", 0}, {"Cannon Index", index}});
        start("Level1", prefs);
        EXPECT_TRUE(placedCannons().empty());
        engine().runFrames(10, 1.f / 60.f);
        EXPECT_TRUE(placedCannons().empty());
        // Searching backwards from position 0 can match only at the start of the line, so "error:"
        // further along does not count.
        for (auto& line : engine().log().lines()) EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
        // The next pass writes the same file through its own store, so the game's must let go of
        // it first.
        preferences().close();
    }
}

TEST(ByNameScenes, BuildListsAreChecked) {
    const fs::path root = fs::temp_directory_path() / ("store-build-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    // Each listed scene needs a file to be found; an empty JSON object is enough for these checks.
    for (const char* s : {"Menu", "Shop"}) std::ofstream(root / "scenes" / (std::string(s) + ".json")) << "{}";
    struct Case {
        const char* build;
        const char* error;  // empty: opens
    } cases[] = {
        {R"({"scenes": ["Menu"], "byName": ["Shop"]})", ""},
        {R"({"scenes": ["Menu"], "byName": "Shop"})", "/byName: expected an array of scene names"},
        {R"({"scenes": ["Menu"], "byName": ["Menu"]})", "\"Menu\" is listed twice"},
        {R"({"scenes": ["Menu"], "byName": [""]})", "/byName/0: expected a scene name"},
        {R"({"scenes": ["Menu"], "byName": ["../x"]})", "leaves assets/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build);
        // The temporary stream closes at the end of this statement, so the library reads a
        // complete file; each pass overwrites the previous list.
        std::ofstream(root / "build.json") << c.build;
        SceneLibrary library(root.string());
        if (*c.error) {
            EXPECT_FALSE(library.ok());
            // A substring match, which leaves the message free to carry more text around the
            // expected part.
            EXPECT_NE(library.error().find(c.error), std::string::npos) << library.error();
            continue;
        }
        ASSERT_TRUE(library.ok()) << library.error();
        EXPECT_EQ(library.sceneCount(), 1);
        // With one scene in the playing order, index 1 is already past its end, even though Shop
        // is also listed.
        EXPECT_EQ(library.nameAt(1), "");
        std::string error;
        auto shop = library.prepare("Shop", error);
        ASSERT_TRUE(shop) << error;
        EXPECT_EQ(shop->buildIndex(), -1);
        // The library's own index for Shop must lead back to its name, so it cannot be 1, which
        // the check above found empty.
        EXPECT_EQ(library.nameAt(library.buildIndexOf("Shop")), "Shop");
        EXPECT_TRUE(library.validateAll().empty());
    }
    fs::remove_all(root);
}

}  // namespace
