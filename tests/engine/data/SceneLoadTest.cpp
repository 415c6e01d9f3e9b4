// Scenes from the fixture tree: objects, instances, references and bindings, and loads through the engine.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataComponents.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLibrary.h"
#include "engine/math/Math.h"

using namespace eng;
using namespace datatest;

namespace {

// Built from the path the compiler recorded in __FILE__, so the fixtures directory must stay
// beside this source file and the source tree must be present where the tests run.
std::string fixtureRoot() { return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "game").string(); }

// Splits at the first slash only: "World/Platform/Lamp" looks up the root "World" in the active
// scene, then asks it for "Platform/Lamp". The returned reference belongs to the active scene, so
// it must not be kept across a load.
SceneObject& at(std::string_view path) {
    auto slash = path.find('/');
    // Without a slash, npos as the length makes substr return the whole path.
    SceneObject* root = activeScene().find(path.substr(0, slash));
    if (root && slash != std::string_view::npos) root = root->findChild(path.substr(slash + 1));
    // Throwing turns a wrong path into a failed test that names the path, where a null result
    // would crash at the caller.
    if (!root) throw std::runtime_error("no object " + std::string(path));
    return *root;
}

// Asks for a scene from inside a frame, the way a button or a level manager does.
struct Requester : Component {
    // Compared for equality with the game's frame number, so the request goes out in that one
    // frame and is not repeated later.
    uint64_t atFrame = 1;
    bool async = false;
    std::string scene;
    int frames = 0;
    void onFrame() override {
        // Counted before the frame check, so it also covers the frames that ask for nothing.
        ++frames;
        if (gameTime().frame != atFrame) return;
        if (async) engine().loadSceneAsync(scene);
        else engine().loadScene(scene);
    }
};

class SceneData : public ::testing::Test {
protected:
    // Every test starts from a reset engine, an empty lifecycle log and its own library. The log
    // is cleared after resetAll so that entries made up to that point cannot show up in a test's
    // expectations. If the library reports an error, the fatal assertion keeps the test body from
    // running.
    void SetUp() override {
        resetAll();
        lifecycle().clear();
        library = std::make_shared<SceneLibrary>(fixtureRoot());
        ASSERT_TRUE(library->ok()) << library->error();
        engine().setSceneSource(library);
    }
    // A fatal assertion leaves only this helper, not the test that called it. After a failed load
    // the test goes on, and its first at() call then throws for the missing object.
    void loadLevel1() {
        ASSERT_TRUE(engine().loadSceneNow("Level1")) << engine().lastLoadError;
    }
    std::shared_ptr<SceneLibrary> library;
};

TEST_F(SceneData, BuildOrderNamesTheScenesAndEveryFileIsValid) {
    EXPECT_EQ(library->sceneCount(), 3);
    EXPECT_EQ(library->nameAt(0), "Menu");
    EXPECT_EQ(library->nameAt(2), "Level1");
    // With three scenes the valid indices are 0 to 2, so 3 is the first one past the end. Both it
    // and -1 give an empty name instead of an error.
    EXPECT_EQ(library->nameAt(3), "");
    EXPECT_EQ(library->nameAt(-1), "");
    EXPECT_EQ(library->buildIndexOf("LevelSelect"), 1);
    EXPECT_EQ(library->buildIndexOf("Level9"), -1);
    // Comparing with an empty list, not just checking the size, makes a failure print the messages
    // themselves.
    EXPECT_EQ(library->validateAll(), std::vector<std::string>{});
    EXPECT_EQ(library->assets().templateNames(), (std::vector<std::string>{"Cannon", "Coin"}));
}

TEST_F(SceneData, PrepareRunsNoComponentAndTheSwapCreatesInSceneOrder) {
    std::string error;
    auto prepared = library->prepare("Level1", error);
    ASSERT_TRUE(prepared) << error;
    EXPECT_EQ(prepared->buildIndex(), 2);
    // The prepared scene stands apart from the active one: until it is handed to the engine, no
    // component callback has been logged and the active scene still has no objects.
    EXPECT_TRUE(lifecycle().empty());
    EXPECT_TRUE(activeScene().objects().empty());

    // Ownership passes to the engine here, which is why the build index of the prepared scene is
    // read beforehand.
    engine().loadSceneNow(std::move(prepared));
    EXPECT_EQ(activeScene().name(), "Level1");
    EXPECT_EQ(activeScene().buildIndex(), 2);
    // Every onCreate first, then onEnable for the active and enabled ones (the lamp is neither).
    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"World.create", "Lamp.create", "Coin.create", "Coin 3.create",
                                                     "Barrel.create", "Ammo.create", "Holder.create", "World.enable",
                                                     "Coin.enable", "Coin 3.enable", "Barrel.enable", "Ammo.enable",
                                                     "Holder.enable"}));
    // The object list is depth first: a parent comes before its children, and a whole subtree
    // before the next root. Inactive objects such as the lamp are listed too.
    std::vector<std::string> order;
    for (auto& o : activeScene().objects()) order.push_back(o->path());
    EXPECT_EQ(order, (std::vector<std::string>{"Watcher", "World", "World/Platform", "World/Platform/Lamp", "Coin",
                                               "Coin/Sparkle", "Coin 3", "Coin 3/Sparkle", "Coin 3/Extra", "Cannon",
                                               "Cannon/Barrel", "Cannon/Barrel/Tip", "Cannon/Ammo", "Cannon/Ammo/Sparkle",
                                               "Holder"}));
}

TEST_F(SceneData, ObjectsKeepTransformsFlagsAndFieldValues) {
    loadLevel1();
    SceneObject& world = at("World");
    EXPECT_EQ(world.tag(), "Ground");
    // Platform sits 1 along the world's x, which the world turns 90° about y onto -z and doubles.
    EXPECT_TRUE(approxEqual(at("World/Platform").position(), Vec3(10.f, 0.f, -2.f)));
    EXPECT_TRUE(approxEqual(at("World/Platform/Lamp").position(), Vec3(10.f, 2.f, -2.f)));
    EXPECT_TRUE(approxEqual(world.lossyScale(), Vec3(2.f)));
    // The object's active flag and the component's enabled flag are separate, and the fixture
    // turns both off. getComponent still finds the disabled component on the inactive object.
    EXPECT_FALSE(at("World/Platform/Lamp").activeSelf());
    EXPECT_FALSE(at("World/Platform/Lamp").getComponent<Mover>()->enabled());

    auto* m = world.getComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 3.5f);
    EXPECT_EQ(m->laps, 4);
    EXPECT_TRUE(m->loop);
    EXPECT_EQ(m->label, "world");
    EXPECT_EQ(m->axis, Vec3(0.f, 0.f, 1.f));
    // The comparison is exact. Green is 128 of 255, about 0.502, so a reader that rounded it to
    // 0.5 would fail here.
    EXPECT_EQ(m->colour, Vec4(1.f, 128.f / 255.f, 0.f, 1.f));
    // Checked by its effect on a vector, because a quaternion and its negative describe the same
    // turn.
    EXPECT_TRUE(approxEqual(m->turn * Vec3(1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f)));  // 90° about z
    EXPECT_EQ(m->mode, Mode::Fly);
    EXPECT_EQ(m->tags, (std::vector<std::string>{"Player", "Orb"}));

    auto* media = world.getComponent<Media>();
    EXPECT_EQ(media->sprite.path, "sprites/coin.png");
    ASSERT_EQ(media->sounds.size(), 1u);
    EXPECT_EQ(media->sounds[0].name, "Laser");
    EXPECT_FLOAT_EQ(media->sounds[0].volume, 0.25f);
    EXPECT_EQ(media->sounds[0].clip.path, "sounds/laser.wav");
    // The component holds a relative path; the library's assets turn it into the location of a
    // file that must exist.
    EXPECT_TRUE(std::filesystem::exists(library->assets().absolutePath(media->sprite.path)));
}

TEST_F(SceneData, InstancesCopyTheTemplateWithTheirOverrides) {
    loadLevel1();
    // Without overrides: the template root's name, tag, transform and values.
    SceneObject& plain = at("Coin");
    EXPECT_EQ(plain.tag(), "Coin");
    EXPECT_EQ(plain.position(), Vec3(0.f, 2.f, 0.f));
    EXPECT_FLOAT_EQ(plain.getComponent<Mover>()->speed, 2.f);
    EXPECT_EQ(plain.getComponent<Mover>()->label, "coin");

    SceneObject& bonus = at("Coin 3");
    EXPECT_EQ(bonus.tag(), "Pickup");
    EXPECT_EQ(bonus.position(), Vec3(5.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(bonus.getComponent<Mover>()->speed, 9.f);
    EXPECT_EQ(bonus.getComponent<Mover>()->label, "bonus");
    // One child comes from the template (Sparkle) and one from the scene. The assertion is fatal
    // because the next line indexes the second child.
    ASSERT_EQ(bonus.childCount(), 2);
    EXPECT_EQ(bonus.child(1)->name(), "Extra");  // appended after the template's own children

    // The template itself is untouched by the overrides.
    std::string error;
    // Loaded after the scene, so an override written into the shared template instead of the copy
    // would show up here as speed 9 or a second child.
    TemplateRef coin = library->assets().loadTemplate("Coin", error);
    ASSERT_TRUE(coin) << error;
    EXPECT_FLOAT_EQ(coin->root().getComponent<Mover>()->speed, 2.f);
    EXPECT_EQ(coin->root().childCount(), 1);
}

TEST_F(SceneData, ReferencesResolveByPathTypeAndSubtype) {
    loadLevel1();
    auto* p = at("Watcher").getComponent<Pointer>();
    EXPECT_EQ(p->target.get(), &at("World/Platform/Lamp"));  // an inactive object is still found
    EXPECT_EQ(p->mover.get(), at("World").getComponent<Mover>());
    EXPECT_EQ(p->shape.get(), at("World/Platform").getComponent<Box>());
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].get(), &at("Coin 3/Sparkle"));
    EXPECT_EQ(p->list[1].get(), &at("Coin"));
    // An empty entry keeps its place in the list: the size stays 3 and the last reference is null.
    EXPECT_FALSE(p->list[2]);

    // Inside each copy the template's reference to its own root points to that copy.
    EXPECT_EQ(at("Coin/Sparkle").getComponent<Pointer>()->target.get(), &at("Coin"));
    EXPECT_EQ(at("Coin 3/Sparkle").getComponent<Pointer>()->target.get(), &at("Coin 3"));
    EXPECT_EQ(at("Cannon/Ammo/Sparkle").getComponent<Pointer>()->target.get(), &at("Cannon/Ammo"));
    // An object added by the scene can refer to one that came from the template, within the same
    // copy.
    EXPECT_EQ(at("Coin 3/Extra").getComponent<Pointer>()->target.get(), &at("Coin 3/Sparkle"));

    // Templates are read once and shared.
    std::string error;
    EXPECT_EQ(p->spawn, library->assets().loadTemplate("Coin", error));
    ASSERT_EQ(p->spawns.size(), 2u);
    EXPECT_EQ(p->spawns[1]->name(), "Cannon");
    // The two are Coin and Cannon. Neither the repeated Coin instances nor the Ammo nested in
    // Cannon add an entry.
    EXPECT_EQ(library->assets().cachedTemplateCount(), 2u);
}

TEST_F(SceneData, BindingsCallTheirOperationWithItsArgument) {
    ASSERT_TRUE(engine().loadSceneNow("Menu")) << engine().lastLoadError;
    auto* button = at("Canvas/PlayButton").getComponent<Button>();
    auto* menu = at("Canvas").getComponent<Menu>();
    ASSERT_EQ(button->onClick.size(), 4u);
    EXPECT_EQ(button->onClick[1].target.get(), menu);  // found by its operation
    // The four bindings run in list order, and each logs its argument in its own form: a string,
    // none, a number with six decimals and a switch.
    invokeAll(button->onClick);
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"LoadLevelByName Level1", "Resume", "SetVolume 0.500000", "Mute on"}));
    // onHold is a single binding, so it goes through invoke, whose result tells whether the call
    // was made.
    EXPECT_TRUE(invoke(button->onHold));
    EXPECT_EQ(button->presses, 1);
}

// Two copies are needed to prove the point: a reference left on the template, or on whichever copy
// was made first, would fail for at least one of them.
TEST_F(SceneData, CopiesOfATemplatePointIntoThemselves) {
    std::string error;
    TemplateRef cannon = library->assets().loadTemplate("Cannon", error);
    ASSERT_TRUE(cannon) << error;
    EXPECT_TRUE(lifecycle().empty());  // reading a template runs nothing
    // Quat takes w first, so this is the identity and the copy is moved but not turned.
    SceneObject& a = instantiate(*cannon, Vec3(1.f, 0.f, 0.f), Quat(1.f, 0.f, 0.f, 0.f));
    SceneObject& b = instantiate(*cannon, Vec3(2.f, 0.f, 0.f), Quat(1.f, 0.f, 0.f, 0.f));
    for (SceneObject* copy : {&a, &b}) {
        auto* p = copy->getComponent<Pointer>();
        EXPECT_EQ(p->target.get(), copy->findChild("Barrel/Tip"));
        EXPECT_EQ(p->mover.get(), copy->findChild("Barrel")->getComponent<Mover>());
        EXPECT_EQ(p->list[0].get(), copy->findChild("Ammo/Sparkle"));
        EXPECT_EQ(copy->findChild("Ammo/Sparkle")->getComponent<Pointer>()->target.get(), copy->findChild("Ammo"));
    }
    EXPECT_NE(a.findChild("Barrel/Tip"), b.findChild("Barrel/Tip"));
    // The nested instance keeps its own placement below the copy.
    EXPECT_TRUE(approxEqual(b.findChild("Ammo")->position(), Vec3(2.f, 0.f, 1.f)));
}

// The first step runs frame 1 and changes nothing. The second runs frame 2, where the request is
// made, and the new scene is in place when that step returns. The swap destroys the loader, so r
// must not be used afterwards.
TEST_F(SceneData, PlainLoadSwapsAtTheEndOfTheRequestingFrame) {
    auto* r = activeScene().createObject("Loader").addComponent<Requester>();
    r->atFrame = 2;
    r->scene = "Level1";
    engine().step(1.f / 60.f);
    EXPECT_EQ(activeScene().name(), "Untitled");
    engine().step(1.f / 60.f);
    EXPECT_EQ(activeScene().name(), "Level1");
    EXPECT_EQ(activeScene().find("Loader"), nullptr);
    EXPECT_NE(activeScene().find("Watcher"), nullptr);
}

TEST_F(SceneData, AsyncLoadSwapsAsyncLoadFramesAfterTheRequest) {
    engine().asyncLoadFrames = 3;
    auto* r = activeScene().createObject("Loader").addComponent<Requester>();
    // The Ref turns false once its component is destroyed, so it can be tested after the swap,
    // when the raw pointer would dangle.
    Ref<Requester> loader(r);
    r->atFrame = 1;
    r->async = true;
    r->scene = "LevelSelect";
    engine().step(1.f / 60.f);
    EXPECT_TRUE(engine().isLoadPending());
    // The request is made in frame 1 with a delay of 3, so frames 2 and 3 still belong to the old
    // scene and frame 4 brings the new one.
    for (int frame = 2; frame <= 3; ++frame) {
        engine().step(1.f / 60.f);
        EXPECT_EQ(activeScene().name(), "Untitled") << "frame " << frame;
    }
    EXPECT_EQ(loader->frames, 3);  // the old scene runs on meanwhile
    engine().step(1.f / 60.f);
    EXPECT_EQ(activeScene().name(), "LevelSelect");
    EXPECT_FALSE(loader);
    EXPECT_EQ(at("Camera").position(), Vec3(0.f, 1.f, -10.f));
}

// The frame that asks for an asynchronous load (a tap on "Next level") only checks the name; the
// file is read in the frame that swaps the scene in.
TEST_F(SceneData, AnAsyncLoadReadsTheSceneInTheFrameThatSwapsItIn) {
    // Passes every query on to the real library and counts the calls to prepare, which is where a
    // scene is read. Name and index lookups are not counted, so the engine may check a name
    // without changing the total.
    struct Counting final : SceneSource {
        std::shared_ptr<SceneLibrary> inner;
        int reads = 0;
        int sceneCount() const override { return inner->sceneCount(); }
        int buildIndexOf(std::string_view n) const override { return inner->buildIndexOf(n); }
        std::string nameAt(int i) const override { return inner->nameAt(i); }
        std::unique_ptr<PreparedScene> prepare(std::string_view n, std::string& error) override {
            // Counted before the call, so a read that fails would count as well.
            ++reads;
            return inner->prepare(n, error);
        }
    };
    auto source = std::make_shared<Counting>();
    source->inner = library;
    engine().setSceneSource(source);
    // The requester keeps its default frame 1, so the swap is due in frame 3, the third step
    // below.
    engine().asyncLoadFrames = 2;
    auto* r = activeScene().createObject("Loader").addComponent<Requester>();
    r->async = true;
    r->scene = "LevelSelect";
    engine().step(1.f / 60.f);
    EXPECT_TRUE(engine().isLoadPending());
    EXPECT_EQ(source->reads, 0);
    // The refusal also leaves the pending load alone: LevelSelect still arrives on time, with a
    // single read.
    EXPECT_FALSE(engine().loadSceneAsync("Nowhere")) << "a name not in the build is refused at once";
    engine().step(1.f / 60.f);
    EXPECT_EQ(source->reads, 0);
    EXPECT_EQ(activeScene().name(), "Untitled");
    engine().step(1.f / 60.f);
    EXPECT_EQ(source->reads, 1);
    EXPECT_EQ(activeScene().name(), "LevelSelect");
}

// Both Holder and World are roots of Level1. After the Menu load only Holder is still found, so
// surviving depends on the mark and not on being a root.
TEST_F(SceneData, MarkedRootsSurviveTheNextLoad) {
    loadLevel1();
    ASSERT_TRUE(engine().loadSceneNow("Menu")) << engine().lastLoadError;
    EXPECT_NE(activeScene().find("Holder"), nullptr);
    EXPECT_EQ(activeScene().find("World"), nullptr);
}

}  // namespace
