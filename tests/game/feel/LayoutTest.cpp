// Every screen at the window sizes a phone or tablet gives, from 21:9 to portrait and down to
// 320×240: no control overlaps another or leaves the screen, no text spills out of its button, and
// titles, labels and the coin panel stay on screen and clear of the controls. The rectangles are the
// ones drawn (the headless runner lays out and draws the UI as the window does).
#include "ShippedSceneFixture.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/TagLookup.h"
#include "menus/MenuUSS.h"

using namespace eng;
using namespace feeltest;

namespace {

// One window size in pixels. The name appears in failure traces and, with its punctuation
// replaced, as the suffix of the generated test's name, so names must still differ after that
// replacement.
struct Size {
    const char* name;
    int w, h;
};
const Size kSizes[] = {{"16:9", 1280, 720}, {"21:9", 1680, 720}, {"4:3", 1024, 768}, {"portrait", 720, 1280},
                       {"small", 320, 240}};

// One screen to check. With paused set, the pause menu is opened once the scene runs, which is how
// Level1 serves both as the HUD and as the pause menu.
struct Screen {
    const char* name;
    const char* scene;
    bool paused;
};
const Screen kScreens[] = {{"main menu", "MainMenu", false}, {"level selection", "LevelSelect", false},
                           {"level HUD", "Level1", false}, {"pause menu", "Level1", true}};

// Edges that touch, or cross by up to slack pixels, do not count, so rounding in the layout cannot
// fail a test. With a ending at x = 100, a b starting at 99.5 is clear of it (100 < 100 is false),
// while one starting at 99 overlaps on that axis (99.5 < 100).
bool overlap(const PixelRect& a, const PixelRect& b, float slack = 0.5f) {
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}
// Here slack widens the box on each side: a rectangle starting at -0.5 is still inside a box that
// starts at 0.
bool inside(const PixelRect& r, const PixelRect& box, float slack = 0.5f) {
    return r.x >= box.x - slack && r.y >= box.y - slack && r.x + r.w <= box.x + box.w + slack &&
           r.y + r.h <= box.y + box.h + slack;
}
// The walk starts at o itself, so an object counts as its own ancestor; the callers rely on this
// when the hit test returns the button or label itself. A null o gives false.
bool isAncestor(const SceneObject* a, const SceneObject* o) {
    for (; o; o = o->parent())
        if (o == a) return true;
    return false;
}
std::string describe(const PixelRect& r) { return fmt::format("({:.0f},{:.0f} {:.0f}×{:.0f})", r.x, r.y, r.w, r.h); }

class Layouts : public ShippedScene, public ::testing::WithParamInterface<Size> {};

// Runs once per window size and goes through the screens in turn, each from a fresh start. It
// first gathers the controls and texts that can really be seen, then compares them with the screen
// and with each other.
TEST_P(Layouts, NothingOverlapsOrLeavesTheScreen) {
    const Size size = GetParam();
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(fmt::format("{} at {} ({}×{})", screen.name, size.name, size.w, size.h));
        start(screen.scene);
        setScreenSize(Vec2(static_cast<float>(size.w), static_cast<float>(size.h)));
        frames(3);
        if (screen.paused) {
            game::componentWithTag<game::MenuUSS>("MainMenu")->Pause();
            frames(2);
        }
        UiSystem& ui = engine().getOrAddSystem<UiSystem>();
        ui.layout();
        const PixelRect whole{0.f, 0.f, static_cast<float>(size.w), static_cast<float>(size.h)};

        // Controls a finger reaches: shown and not under a panel.
        struct Item {
            std::string name;
            PixelRect rect;
            const SceneObject* object;
        };
        std::vector<Item> controls, texts;
        for (Button* b : activeScene().findAll<Button>()) {
            if (!b->isActiveAndEnabled()) continue;
            PixelRect r = screenRectOf(b->object());
            Vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
            // The hit may be a child of the button, such as its caption, so any hit at or below
            // the button counts as reaching it.
            SceneObject* hit = ui.hitTest(centre);
            if (!hit || !isAncestor(&b->object(), hit)) continue;  // covered by a panel
            controls.push_back({b->object().path(), r, &b->object()});
        }
        for (Label* l : activeScene().findAll<Label>()) {
            if (!l->visible() || l->text.empty()) continue;
            PixelRect t = l->drawnTextRect();
            if (t.w <= 0.f) continue;
            Vec2 centre(t.x + t.w * 0.5f, t.y + t.h * 0.5f);
            SceneObject* hit = ui.hitTest(centre);
            const SceneObject* owner = &l->object();
            const Button* button = nullptr;
            // Finds the nearest button at or above the label; the loop ends as soon as one is
            // found.
            for (const SceneObject* o = owner; o && !button; o = o->parent()) button = o->getComponent<Button>();
            if (button) {
                // A caption stays inside its button.
                PixelRect br = screenRectOf(button->object());
                if (button->isActiveAndEnabled() && button->object().activeInHierarchy()) {
                    EXPECT_TRUE(inside(t, br)) << owner->path() << " spills: text " << describe(t) << " in " << describe(br);
                }
                // A caption lies on its own button by design, so it never joins the texts, which
                // must stay clear of the controls.
                continue;
            }
            // A label is dropped only if something unrelated that is not part of a button lies
            // over its centre. If a button covers it, the label stays in the list, so that the
            // overlap is reported below.
            if (hit && !isAncestor(hit, owner) && hit->getComponentInParent<Button>() == nullptr) continue;  // under a panel
            texts.push_back({owner->path(), t, owner});
        }
        // The coin panel is measured by its whole rectangle, not just by its drawn text. Labels
        // inside it may be listed too; the ancestor test below keeps them from being compared with
        // the panel.
        if (SceneObject* balance = findObject("Balance")) texts.push_back(Item{"Balance", screenRectOf(*balance), balance});

        // With no controls found, the loops below would pass without checking anything.
        ASSERT_FALSE(controls.empty());
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(inside(controls[i].rect, whole)) << controls[i].name << " leaves the screen: " << describe(controls[i].rect);
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(controls[i].rect, controls[j].rect))
                    << controls[i].name << " " << describe(controls[i].rect) << " overlaps " << controls[j].name << " "
                    << describe(controls[j].rect);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(inside(texts[i].rect, whole)) << texts[i].name << " leaves the screen: " << describe(texts[i].rect);
            for (const Item& c : controls) {
                // Nested objects overlap by nature, whichever of the two is the outer one.
                if (isAncestor(texts[i].object, c.object) || isAncestor(c.object, texts[i].object)) continue;
                EXPECT_FALSE(overlap(texts[i].rect, c.rect))
                    << texts[i].name << " " << describe(texts[i].rect) << " overlaps " << c.name << " " << describe(c.rect);
            }
            for (size_t j = i + 1; j < texts.size(); ++j) {
                if (isAncestor(texts[i].object, texts[j].object) || isAncestor(texts[j].object, texts[i].object)) continue;
                EXPECT_FALSE(overlap(texts[i].rect, texts[j].rect))
                    << texts[i].name << " " << describe(texts[i].rect) << " overlaps " << texts[j].name << " "
                    << describe(texts[j].rect);
            }
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so 16:9 becomes 16_9.
// The cast matters because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Screens, Layouts, ::testing::ValuesIn(kSizes), [](const auto& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
