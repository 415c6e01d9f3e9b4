// The engine's notice: a band across the top of the window with its text, drawn over every canvas
// (even one sorted in front of all others), until it is cleared or the engine is made afresh.
#include "UiFixture.h"

#include "engine/ui/Notice.h"

using namespace eng;
using namespace uitest;

namespace {

using Notice = UiFixture;

TEST_F(Notice, ABannerOverEveryCanvasUntilCleared) {
    SceneObject& front = rect("FullScreen", {0, 0}, {1280, 720});
    front.addComponent<Image>();
    canvas->sortOrder = 100;
    frame();
    const size_t sceneQuads = overlayList().quads.size();
    EXPECT_EQ(sceneQuads, 1u);

    showNotice("Progress cannot be saved: the disk is full");
    frame();
    ASSERT_EQ(overlayList().quads.size(), sceneQuads + 2) << "the band and its text";
    const DrawQuad& band = overlayList().quads[sceneQuads];
    const DrawQuad& text = overlayList().quads[sceneQuads + 1];
    EXPECT_EQ(band.rect.x, 0.f);
    EXPECT_EQ(band.rect.y, 0.f);
    EXPECT_EQ(band.rect.w, 1280.f);
    EXPECT_GT(band.rect.h, 20.f);
    EXPECT_LT(band.rect.h, 100.f);
    EXPECT_NE(text.texture, 0u);
    EXPECT_GT(text.rect.w, 200.f) << "a line of text, not a blank";
    EXPECT_LE(text.rect.x + text.rect.w, 1280.f);
    EXPECT_GE(text.rect.y, 0.f);
    EXPECT_LE(text.rect.y + text.rect.h, band.rect.h);

    // The same text again keeps its raster; the notice does not take clicks from the scene.
    showNotice("Progress cannot be saved: the disk is full");
    frame();
    EXPECT_EQ(overlayList().quads.back().texture, text.texture);
    EXPECT_EQ(ui().hitTest({640.f, 10.f}), &front);

    clearNotice();
    frame();
    EXPECT_EQ(overlayList().quads.size(), sceneQuads);

    showNotice("x");
    resetAll();
    EXPECT_EQ(currentNotice(), "") << "a fresh engine starts without one";
}

}  // namespace
