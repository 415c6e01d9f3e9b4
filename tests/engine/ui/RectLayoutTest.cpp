// Rectangles: anchors, pivot and size offset inside the parent or canvas, the canvas scale on other
// screens, re-parenting that keeps the place on screen, template copies, and the row layout.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/HorizontalLayout.h"

using namespace eng;
using namespace uitest;

namespace {

// One row of the placement table. Anchors and pivot are fractions of the parent (or canvas) and
// the object with y up, while `want` has its origin at the window's top left, so a positive
// `pos.y` gives a smaller `want.y`.
struct RectCase {
    const char* name;
    Vec2 screen;
    // 0 scales the canvas by screen width, 1 by height. The rows using 0.5 all have 16:9 screens,
    // where both ratios agree, so they do not pin down how the two are blended.
    float match;
    bool inParent;  // under a 200×200 parent centred 100 units right of the canvas centre
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    float scale;
    PixelRect want;  // window pixels, y down
};

// Worked rows: "stretched with margins" spans the full 1280×720, and the size of (-20, -40) takes
// that to 1260×680, leaving 10 and 20 at the edges. "wider screen matched by width" scales by 1920
// / 1280 = 1.5, so 100 units become 150 pixels around the centre (960, 360).
const RectCase kRectCases[] = {
    {"centred", {1280, 720}, 0.5f, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, 1, {590, 335, 100, 50}},
    {"offset up is y down on screen", {1280, 720}, 0.5f, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, 1, {600, 315, 100, 50}},
    {"stretched with margins", {1280, 720}, 0.5f, false, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, 1, {10, 20, 1260, 680}},
    {"stretched across", {1280, 720}, 0.5f, false, {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {0, 40}, 1, {0, 340, 1280, 40}},
    {"top-left corner", {1280, 720}, 0.5f, false, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, 1, {10, 10, 100, 50}},
    {"bottom-right corner", {1280, 720}, 0.5f, false, {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 30}, 1, {1235, 685, 40, 30}},
    {"pivot at bottom left", {1280, 720}, 0.5f, false, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}, 1, {640, 310, 100, 50}},
    {"in an offset parent", {1280, 720}, 0.5f, true, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50}, 1, {640, 410, 50, 50}},
    {"stretched in a parent", {1280, 720}, 0.5f, true, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-10, -10}, 1, {645, 265, 190, 190}},
    {"local scale", {1280, 720}, 0.5f, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, 2, {540, 310, 200, 100}},
    {"twice the screen", {2560, 1440}, 0.5f, false, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, 1, {20, 20, 200, 100}},
    {"wider screen matched by width", {1920, 720}, 0.f, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, 1, {885, 285, 150, 150}},
    {"wider screen matched by height", {1920, 720}, 1.f, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, 1, {910, 310, 100, 100}},
};

class RectLayout : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, PlacesTheRectangleAndItsQuad) {
    const RectCase& c = GetParam();
    // Replaces the size set by `SetUp`; `TearDown` puts 1280×720 back, so a row with another
    // screen does not affect later tests.
    setScreenSize(c.screen);
    canvas->matchWidthOrHeight = c.match;
    // This parent covers window x 640..840 and y 260..460, so a 50×50 box on its bottom-left
    // corner starts at (640, 410).
    SceneObject* parent = c.inParent ? &rect("Parent", {100, 0}, {200, 200}) : nullptr;
    SceneObject& o = rect("Box", c.pos, c.size, parent);
    auto* r = o.getComponent<UiRect>();
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    // Scaling works about the pivot: at scale 2 the centred 100×50 box grows to 200×100 and its
    // centre stays at (640, 360).
    o.setLocalScale(Vec3(c.scale));
    // Asked before any frame has run, so the rectangle has to be right without waiting for a
    // layout pass; the quad drawn below must then agree with it.
    expectRect(screenRectOf(o), c.want);

    o.addComponent<Image>()->color = Vec4(1, 0, 0, 1);
    frame();
    // The parent has no `Image` and draws nothing, so one quad is expected even in the nested
    // rows. The assertion also guards the index below.
    ASSERT_EQ(overlayList().quads.size(), 1u);
    expectRect(overlayList().quads[0].rect, c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kRectCases), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores here, and names must be unique:
    // "top-left corner" becomes "top_left_corner", so two rows must not differ in punctuation
    // alone.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

using RectMoves = UiFixture;

TEST_F(RectMoves, ReparentingKeepingWorldKeepsTheScreenPlace) {
    SceneObject& holder = rect("Holder", {-300, 100}, {400, 100});
    holder.setLocalScale(Vec3(0.5f));
    SceneObject& box = rect("Box", {200, -150}, {80, 40});
    PixelRect before = screenRectOf(box);

    // The holder is at half scale, so keeping the box's size on screen as well as its place means
    // its own scale has to make up for that. It is checked again after a frame because layout must
    // not undo the move.
    box.setParent(&holder, true);
    expectRect(screenRectOf(box), before, 0.01f);
    frame();
    expectRect(screenRectOf(box), before, 0.01f);
    // The offset is now measured in the holder's halved units from the holder's centre.
    Vec2 ap = box.getComponent<UiRect>()->anchoredPosition;
    // The centres are 500 units apart, which is 1000 of the holder's half-size units; vertically
    // -250 becomes -500.
    EXPECT_NEAR(ap.x, (200.f - -300.f) * 2.f, 1e-3f);
    EXPECT_NEAR(ap.y, (-150.f - 100.f) * 2.f, 1e-3f);

    // Without keepWorld the rectangle keeps its offset and follows its new parent.
    SceneObject& other = rect("Other", {0, 0}, {10, 10});
    box.setParent(&other, false);
    frame();
    EXPECT_EQ(box.getComponent<UiRect>()->anchoredPosition, ap);
}

TEST_F(RectMoves, MovingTheTransformOrTheOffsetUpdatesTheOther) {
    SceneObject& box = rect("Box", {0, 0}, {100, 100});
    auto* r = box.getComponent<UiRect>();
    box.setPosition(Vec3(100.f, 100.f, 0.f));  // world = window pixels, y up
    frame();
    // The offset counts from the canvas centre at (640, 360), giving (-540, -260).
    EXPECT_EQ(r->anchoredPosition, Vec2(100.f - 640.f, 100.f - 360.f));
    r->setAnchoredPosition({5, 6});
    frame();
    EXPECT_EQ(Vec2(box.localPosition()), Vec2(5, 6));
    // The centre moves to (645, 354), since 6 up is 6 fewer pixels down; half of 100 off each
    // gives the corner.
    expectRect(screenRectOf(box), {595, 304, 100, 100});
}

TEST_F(RectMoves, ATemplateCardKeepsItsPlaceWhenFiledUnderAHolder) {
    Template tpl("Card");
    SceneObject& root = tpl.createObject("Card");
    auto* tr = root.addComponent<UiRect>();
    tr->anchoredPosition = {300, 200};
    tr->sizeDelta = {100, 160};
    root.addComponent<Image>();
    SceneObject& holder = rect("Card Holder", {-200, 0}, {600, 200});

    SceneObject& card = instantiate(tpl);
    // Outside any canvas the rectangle sits at its offset in world pixels (y up).
    PixelRect free = screenRectOf(card);
    // The centre is 200 above the window's bottom and the card is 160 high, so its top edge is at
    // 280 from the bottom, or 440 from the top.
    expectRect(free, {250, 720 - 280, 100, 160});
    card.setParent(&holder, true);
    // Set after the move, so it replaces whatever scale the move left. The pivot is central, so
    // only the size shrinks: 100 becomes 85 and the centre stays at (300, 520).
    card.setLocalScale(Vec3(0.85f));
    frame();
    PixelRect filed = screenRectOf(card);
    EXPECT_NEAR(filed.x + filed.w / 2, 300.f, 1e-3f);
    EXPECT_NEAR(filed.y + filed.h / 2, 520.f, 1e-3f);
    EXPECT_NEAR(filed.w, 85.f, 1e-3f);
    EXPECT_NE(card.getComponent<UiRect>(), tr);  // a copy, not the template's
}

TEST_F(RectMoves, RowLayoutLinesUpActiveChildrenAndFitsTheWidth) {
    SceneObject& holder = rect("Card Holder", {0, 0}, {10, 100});
    auto* hr = holder.getComponent<UiRect>();
    // Anchored and pivoted at its left edge, the holder grows to the right from x 0 when the
    // layout changes its width.
    hr->anchorMin = hr->anchorMax = Vec2(0.f, 0.5f);
    hr->pivot = Vec2(0.f, 0.5f);
    auto* row = holder.addComponent<HorizontalLayout>();
    row->spacing = 10;
    row->padding = Vec4(5, 5, 0, 0);
    // The offset (77, 33) must be overridden by the layout; the row puts this child at x 5,
    // centred vertically.
    SceneObject& a = rect("A", {77, 33}, {100, 40}, &holder);
    SceneObject& hidden = rect("Hidden", {0, 0}, {500, 40}, &holder);
    hidden.setActive(false);
    SceneObject& b = rect("B", {0, 0}, {50, 60}, &holder);
    SceneObject& c = rect("C", {0, 0}, {100, 80}, &holder);
    c.setLocalScale(Vec3(0.5f));
    frame();

    // The inactive child adds neither its 500 units nor a gap, and the half-scaled one counts as
    // 50, for a total of 230.
    EXPECT_FLOAT_EQ(hr->size().x, 5 + 100 + 10 + 50 + 10 + 50 + 5);
    expectRect(screenRectOf(a), {5, 340, 100, 40});
    expectRect(screenRectOf(b), {115, 330, 50, 60});
    // Starts after B's right edge at 165 plus the gap of 10.
    expectRect(screenRectOf(c), {175, 340, 50, 40});
}

// Scene data refers to types and fields by these strings, so renaming one in a `reflect` list
// fails here. Fields missing from the table are not reported.
TEST(UiRegistry, SceneDataFindsEveryFieldByName) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> kFields = {
        {"Canvas", {"referenceResolution", "matchWidthOrHeight", "sortOrder"}},
        {"UiRect", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Label", {"text", "fontSize", "color", "alignment", "bold", "wrap", "shadowColor"}},
        {"Image", {"sprite", "color", "cornerRadius"}},
        {"Button", {"onClick", "normalColor", "pressedColor", "interactable", "held", "key"}},
        {"Slider", {"minValue", "maxValue", "value", "fillRect", "interactable"}},
        {"ScrollView", {"horizontal", "vertical", "content", "movementType", "elasticity", "inertia", "decelerationRate"}},
        {"HorizontalLayout", {"spacing", "padding", "childControlWidth"}},
    };
    for (auto& [type, fields] : kFields) {
        const TypeInfo* t = TypeRegistry::get().findByName(type);
        // Fatal because `t` is dereferenced next, so an unknown type ends the test, whereas a
        // missing field is reported and the loop goes on.
        ASSERT_NE(t, nullptr) << type;
        for (const char* f : fields) EXPECT_NE(t->findField(f), nullptr) << type << "." << f;
    }
}

}  // namespace
