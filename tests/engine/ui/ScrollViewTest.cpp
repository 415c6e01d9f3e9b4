// The store's strip: a horizontal scroll view added at run time, elastic past its ends, gliding
// after release, clipping its content, and taking over a press that turns into a drag.
#include "UiFixture.h"
#include "engine/ui/ScrollView.h"

using namespace eng;
using namespace uitest;

namespace {

// A 400×200 view in the middle of the screen (window x 440..840) holding a 1000-unit-wide strip
// whose left edge starts at the view's left edge, with a card button at the strip's start and
// one far to its right, outside the view.
class Strip : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = &rect("Scroll Area", {0, 0}, {400, 200});
        view->addComponent<Image>();
        content = &rect("Card Holder", {0, 0}, {1000, 200}, view);
        auto* cr = content->getComponent<UiRect>();
        cr->anchorMin = cr->anchorMax = Vec2(0.f, 0.5f);
        cr->pivot = Vec2(0.f, 0.5f);
        near = &button("Near", {-400, 0}, {100, 150}, content);
        far = &button("Far", {250, 0}, {100, 150}, content);
        scroll = view->addComponent<ScrollView>();
        scroll->horizontal = true;
        scroll->vertical = false;
        scroll->movementType = ScrollMovement::Elastic;
        scroll->content = content->ref();
    }
    float contentLeft() { return screenRectOf(*content).x; }

    SceneObject* view = nullptr;
    SceneObject* content = nullptr;
    Button* near = nullptr;
    Button* far = nullptr;
    ScrollView* scroll = nullptr;
};

TEST_F(Strip, DraggedPastItsEndItStretchesAndSpringsBackWhilePaused) {
    setTimeScale(0.f);  // the store scrolls on real time
    down(1, {500, 360});
    frame();
    move(1, {515, 360});  // past the threshold: the drag starts here
    frame();
    move(1, {615, 360});  // 100 px past the left end
    frame();
    float stretched = contentLeft() - 440.f;
    EXPECT_GT(stretched, 20.f);   // follows the pointer...
    EXPECT_LT(stretched, 100.f);  // ...with resistance
    up(1, {615, 360});
    frame();
    EXPECT_GT(contentLeft(), 440.f + 1.f);  // springs back over frames, not at once
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FLOAT_EQ(contentLeft(), 440.f);
    EXPECT_EQ(scroll->velocity(), Vec2(0.f));
}

TEST_F(Strip, ReleasedWhileMovingItGlidesOnAndSlowsDown) {
    down(1, {800, 360});
    frame();
    for (int i = 1; i <= 11; ++i) {
        move(1, {800.f - 20.f * i, 360});
        frame();
    }
    up(1, {580, 360});
    frame();
    float atRelease = contentLeft();
    float speed0 = -scroll->velocity().x;
    EXPECT_GT(speed0, 300.f);  // 20 px a frame is 1200 px/s; the glide speed follows it smoothly
    frame();
    EXPECT_LT(contentLeft(), atRelease);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_LT(-scroll->velocity().x, speed0);
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_EQ(scroll->velocity(), Vec2(0.f));
    float rest = contentLeft();
    frame();
    EXPECT_EQ(contentLeft(), rest);
    EXPECT_GE(rest + 1000.f, 840.f - 0.01f);  // never left resting short of the right end
}

struct PressCase {
    const char* name;
    Vec2 drag;
    bool clicks;
    bool scrolls;
};

TEST_F(Strip, APressThatDragsMoreThanTenPixelsScrollsInsteadOfClicking) {
    const PressCase cases[] = {
        {"a small wobble still clicks", {5, 3}, true, false},
        {"a drag against the strip's axis is no drag", {0, 15}, true, false},
        {"a drag across the strip scrolls", {-15, 0}, false, true},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        probe->calls.clear();
        content->getComponent<UiRect>()->setAnchoredPosition({0, 0});
        frame();
        float before = contentLeft();
        Vec2 at = centreOf(near->object());
        down(1, at);
        frame();
        move(1, at + c.drag);
        frame();
        up(1, at + c.drag);
        frame();
        EXPECT_EQ(!probe->calls.empty(), c.clicks);
        EXPECT_EQ(contentLeft() != before, c.scrolls);
        for (int i = 0; i < 60; ++i) frame();
    }
}

TEST_F(Strip, ContentIsClippedToTheViewAndCannotBeClickedOutsideIt) {
    frame();
    const auto& quads = overlayList().quads;
    // The view, then the near card clipped to it; the far card lies wholly outside and is dropped.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FALSE(quads[0].clipped);
    EXPECT_TRUE(quads[1].clipped);
    expectRect(quads[1].clip, {440, 260, 400, 200});
    expectRect(quads[1].rect, screenRectOf(near->object()));
    tap(1, centreOf(far->object()));  // drawn at x 1190, outside the view
    frame();
    EXPECT_TRUE(probe->calls.empty());
    tap(1, centreOf(near->object()));
    frame();
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Near"}));
}

}  // namespace
