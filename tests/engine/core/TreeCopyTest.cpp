// Copies of templates into the running scene: indexed like any object, gone without a trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

using namespace eng;

namespace {

struct Part : Component {
    Ref<SceneObject> tip;
    static void reflect(Reflector<Part>& r) { r.field("tip", &Part::tip); }
};
ENG_COMPONENT(Part, Component)

class TreeCopy : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
};

// Root tagged "Enemy", a tagged child, an untagged grandchild the root points at.
void buildTurret(Template& tpl) {
    auto& root = tpl.createObject("Turret");
    root.setTag("Enemy");
    auto& barrel = tpl.createObject("Barrel", &root);
    barrel.setTag("Gun");
    auto& tip = tpl.createObject("Tip", &barrel);
    root.addComponent<Part>()->tip = tip.ref();
    barrel.addComponent<Part>();
}

bool holds(const std::vector<SceneObject*>& list, const SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

TEST_F(TreeCopy, TaggedNestedCopiesAreIndexedByTheirOwnTagsAndLeaveNoTraceWhenDestroyed) {
    Template tpl("Turret");
    buildTurret(tpl);
    auto& plain = activeScene().createObject("Plain");
    auto& a = instantiate(tpl, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    auto& b = instantiate(tpl);
    SceneObject* tipA = a.findChild("Barrel/Tip");
    ASSERT_NE(tipA, nullptr);
    EXPECT_EQ(a.getComponent<Part>()->tip.get(), tipA);

    // Each copy sits under its own tag only.
    auto untagged = activeScene().findAllWithTag("Untagged");
    EXPECT_EQ(untagged.size(), 3u);  // Plain and the two tips
    EXPECT_FALSE(holds(untagged, &a));
    EXPECT_FALSE(holds(untagged, a.findChild("Barrel")));
    EXPECT_EQ(activeScene().findAllWithTag("Enemy").size(), 2u);
    EXPECT_EQ(activeScene().findAllWithTag("Gun").size(), 2u);

    // Destroyed, then more objects made: the indexes hold no freed object (the sanitizer build
    // reports a use after free here when a copy stays in an index).
    destroy(a);
    engine().step(0.01f);
    for (int i = 0; i < 8; ++i) activeScene().createObject("After").setTag(i % 2 ? "Enemy" : "Untagged");
    auto& c = instantiate(tpl);
    EXPECT_EQ(activeScene().findAllWithTag("Untagged").size(), 2u + 4u + 1u);  // Plain, b's and c's tips, 4 new
    EXPECT_EQ(findWithTag("Enemy"), &b);
    EXPECT_EQ(activeScene().findAllWithTag("Enemy").size(), 2u + 4u);
    EXPECT_EQ(findWithTag("Gun"), b.findChild("Barrel"));
    EXPECT_EQ(activeScene().findAll<Part>().size(), 4u);  // b's and c's
    EXPECT_EQ(findObject("Plain"), &plain);
    EXPECT_EQ(c.getComponent<Part>()->tip.get(), c.findChild("Barrel/Tip"));
}

TEST_F(TreeCopy, SurvivingCopiesKeepTheirIndexesAcrossALoadAndGoCleanly) {
    Template tpl("Holder");
    auto& root = tpl.createObject("Holder");
    root.setTag("Danger");
    root.setSurvivesLoad(true);
    tpl.createObject("Slot", &root).setTag("Slot");

    auto& holder = instantiate(tpl);
    EXPECT_TRUE(holder.survivesLoad());
    EXPECT_TRUE(activeScene().findAllWithTag("Untagged").empty());
    engine().loadSceneNow(std::make_unique<CodeScene>("Next", 1, [](Scene& s) { s.createObject("Fresh"); }));
    EXPECT_EQ(findWithTag("Danger"), &holder);
    EXPECT_EQ(findWithTag("Slot"), holder.findChild("Slot"));
    EXPECT_EQ(activeScene().findAllWithTag("Untagged").size(), 1u);  // Fresh

    destroy(holder);
    engine().step(0.01f);
    for (int i = 0; i < 8; ++i) activeScene().createObject("After");
    instantiate(tpl).setTag("Danger");
    EXPECT_EQ(activeScene().findAllWithTag("Untagged").size(), 9u);
    EXPECT_EQ(activeScene().findAllWithTag("Danger").size(), 1u);
    EXPECT_EQ(activeScene().findAllWithTag("Slot").size(), 1u);
}

}  // namespace

namespace {

// A chain far deeper than scene files allow (code can still build one): copies, lookups and paths
// walk it with stacks of their own.
TEST_F(TreeCopy, AChainOfAHundredThousandObjectsIsCopiedAndSearchedWithoutRecursion) {
    constexpr int kDepth = 100'000;
    Template tpl("Chain");
    SceneObject* o = &tpl.createObject("c");
    for (int i = 1; i < kDepth; ++i) o = &tpl.createObject("c", o);
    o->addComponent<Part>()->tip = tpl.root().ref();
    EXPECT_EQ(tpl.height(), kDepth);

    SceneObject& copy = instantiate(tpl);
    ASSERT_EQ(activeScene().objects().size(), static_cast<size_t>(kDepth));
    Part* part = copy.getComponentInChildren<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->tip.get(), &copy);
    EXPECT_EQ(part->object().path().size(), static_cast<size_t>(2 * kDepth - 1));

    std::string below;
    for (int i = 1; i < kDepth; ++i) below += i > 1 ? "/c" : "c";
    EXPECT_EQ(copy.findChild(below), &part->object());
}

}  // namespace
