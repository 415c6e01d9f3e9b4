// Labels rasterised with the game's font (sizes checked against SDL_ttf's own measurement), images
// from PNG sprites and rounded rectangles, and the slider's value and fill.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteCache.h"
#include "engine/ui/TextRenderer.h"

using namespace eng;
using namespace uitest;

namespace {

// The font as SDL_ttf opens it, for sizes worked out independently of the label code.
struct Font {
    explicit Font(int px) {
        if (!TTF_WasInit()) TTF_Init();
        f = TTF_OpenFont(GAME_FONT_FILE, px);
    }
    ~Font() {
        if (f) TTF_CloseFont(f);
    }
    Vec2 size(const char* text) const {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, text, &w, &h);
        return Vec2(static_cast<float>(w), static_cast<float>(h));
    }
    TTF_Font* f = nullptr;
};

// Counts uploads, so a test can tell a cached texture from a new one.
class CountingStore final : public TextureStore {
public:
    TextureId create(int, int, const uint8_t*) override {
        ++creates;
        return ++next;
    }
    void update(TextureId, int, int, const uint8_t*) override { ++updates; }
    void destroy(TextureId) override { ++destroys; }
    int creates = 0, updates = 0, destroys = 0;
    TextureId next = 0;
};

using Labels = UiFixture;

TEST_F(Labels, TextBecomesATextureAsBigAsTheFontMeasuresIt) {
    SceneObject& o = rect("Score", {0, 0}, {600, 200});
    Label* label = o.addComponent<Label>();
    label->setText("Score: 12");
    frame();
    Font font(32);
    ASSERT_NE(font.f, nullptr);
    EXPECT_NE(label->textureId(), 0u);
    EXPECT_EQ(label->textureSize(), font.size("Score: 12"));
    ASSERT_EQ(overlayList().quads.size(), 1u);
    EXPECT_EQ(overlayList().quads[0].texture, label->textureId());
    EXPECT_EQ(Vec2(overlayList().quads[0].rect.w, overlayList().quads[0].rect.h), font.size("Score: 12"));

    // Two lines: the wider line's width, one line skip plus one line's height.
    label->setText("Score: 12\nBalls: 3/6");
    frame();
    float wide = std::max(font.size("Score: 12").x, font.size("Balls: 3/6").x);
    EXPECT_EQ(label->textureSize(), Vec2(wide, static_cast<float>(TTF_FontLineSkip(font.f) + TTF_FontHeight(font.f))));
    EXPECT_EQ(label->text, "Score: 12\nBalls: 3/6");
}

// Text is put together from glyphs kept per font: the block must look as SDL_ttf draws the same line.
TEST_F(Labels, TextMadeFromKeptGlyphsMatchesTheFontsOwnRendering) {
    for (const char* text : {"Score: 12", "You win!", "Time 0:01.2", "jumpy Qg, fly", "\u2605\u2605\u2606 2\u00d7"}) {
        for (int px : {20, 32, 64}) {
            Font font(px);
            ASSERT_NE(font.f, nullptr);
            SDL_Surface* drawn = TTF_RenderUTF8_Blended(font.f, text, SDL_Color{255, 255, 255, 255});
            ASSERT_NE(drawn, nullptr);
            SDL_Surface* ref = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(drawn);
            TextBitmap ours = TextRenderer::get().render(text, px, false, 0, 0);
            ASSERT_EQ(ours.width, ref->w) << text << " at " << px;
            ASSERT_EQ(ours.height, ref->h) << text << " at " << px;
            int worst = 0;
            for (int y = 0; y < ref->h; ++y)
                for (int x = 0; x < ref->w; ++x) {
                    int a = static_cast<const uint8_t*>(ref->pixels)[y * ref->pitch + x * 4 + 3];
                    int b = ours.rgba[(static_cast<size_t>(y) * ours.width + x) * 4 + 3];
                    worst = std::max(worst, std::abs(a - b));
                }
            SDL_FreeSurface(ref);
            EXPECT_LE(worst, 8) << text << " at " << px;
        }
    }
}

// A label's block is drawn again only where the new text differs from the last; every step of a
// run of changes must still give, byte for byte, what a fresh drawing of that text gives.
TEST_F(Labels, AKeptBlockRedrawnForEachChangeMatchesAFreshDrawing) {
    struct Step {
        std::string text;
        int px, column, wrap;
    };
    const std::vector<Step> steps = {
        {"Score: 9", 32, 1, 0},                      // first draw
        {"Score: 8", 32, 1, 0},                      // one glyph at the end, same width
        {"Score: 8", 32, 1, 0},                      // no change at all
        {"Scare: 8", 32, 1, 0},                      // one in the middle
        {"Score: 10", 32, 1, 0},                     // wider: the block grows
        {"Score: 11\nBalls: 0/1", 32, 0, 0},         // a second line
        {"Score: 11\nBalls: 1/1", 32, 0, 0},         // a change on the second line only
        {"Time 0:09.9", 24, 2, 0},                   // another size and column
        {"Time 0:10.0", 24, 2, 0},                   // every figure, neighbours' ink overlapping
        {"", 24, 2, 0},                              // nothing to draw
        {"fifty fjords", 40, 0, 0},                  // after an empty block; f and j reach over
        {"fifty tjords", 40, 0, 0},                  // beside the j, whose ink starts left of its pen
        {"fifty tjards", 40, 0, 0},
        {"the five boxing wizards jump quickly", 20, 1, 150},  // wrapped lines
        {"the five boxing wizards jump quietly", 20, 1, 150},
    };
    TextBlock block;
    const uint8_t* memory = nullptr;
    TextBitmap last;
    for (const Step& s : steps) {
        TextRenderer::get().draw(block, s.text, s.px, false, s.column, s.wrap);
        const TextBitmap fresh = TextRenderer::get().render(s.text, s.px, false, s.column, s.wrap);
        ASSERT_EQ(block.bitmap.width, fresh.width) << s.text;
        ASSERT_EQ(block.bitmap.height, fresh.height) << s.text;
        ASSERT_EQ(block.bitmap.rgba, fresh.rgba) << s.text;
        // Rows outside the ones reported stayed as they were (a partial upload sends only those).
        if (last.width == fresh.width && last.height == fresh.height && fresh.width > 0) {
            const size_t stride = static_cast<size_t>(fresh.width) * 4;
            for (int y = 0; y < fresh.height; ++y) {
                if (y >= block.rowsFrom && y < block.rowsTo) continue;
                ASSERT_TRUE(std::equal(fresh.rgba.begin() + y * stride, fresh.rgba.begin() + (y + 1) * stride,
                                       last.rgba.begin() + y * stride))
                    << s.text << " row " << y;
            }
            EXPECT_EQ(block.bitmap.rgba.data(), memory) << s.text << ": the same size keeps its memory";
        }
        memory = block.bitmap.rgba.data();
        last = fresh;
    }
}

TEST_F(Labels, OnALargerScreenTheTextIsRasterisedAtThePixelSize) {
    setScreenSize({2560, 1440});
    Label* label = rect("Title", {0, 0}, {600, 200}).addComponent<Label>();
    label->setText("You win!");
    frame();
    EXPECT_EQ(label->pixelSize(), 64);
    EXPECT_EQ(label->textureSize(), Font(64).size("You win!"));
}

TEST_F(Labels, OnlyATextChangeMakesANewTexture) {
    CountingStore store;
    setTextures(&store);
    Label* label = rect("Score", {0, 0}, {600, 200}).addComponent<Label>();
    label->setText("Score: 1");
    frame();
    EXPECT_EQ(store.creates, 1);
    label->color = Vec4(1, 0, 0, 1);
    label->setText("Score: 1");
    frame();
    EXPECT_EQ(store.creates + store.updates, 1);
    EXPECT_EQ(overlayList().quads[0].color, Vec4(1, 0, 0, 1));
    label->setText("Score: 2");
    frame();
    EXPECT_EQ(store.updates, 1);
    label->setText("");
    frame();
    EXPECT_TRUE(overlayList().quads.empty());
    EXPECT_EQ(store.destroys, 1);
    setTextures(nullptr);
}

// A panel hidden when its scene starts (a level's end panel, its pause menu) has its text made then,
// so the frame that shows it makes no texture.
TEST_F(Labels, AHiddenPanelsTextIsMadeWhenTheSceneStartsNotWhenItIsShown) {
    CountingStore store;
    setTextures(&store);
    SceneObject& panel = rect("Panel", {0, 0}, {600, 300});
    Label* title = rect("Title", {0, 60}, {500, 80}, &panel).addComponent<Label>();
    title->setText("You win!");
    title->shrinkToFit = true;
    Label* caption = rect("Caption", {0, -60}, {80, 40}, &panel).addComponent<Label>();
    caption->setText("Watch video to revive");
    caption->shrinkToFit = true;
    panel.setActive(false);
    frame();
    EXPECT_EQ(store.creates, 0) << "hidden: nothing drawn";

    ui().sceneStarted(activeScene());
    EXPECT_EQ(store.creates, 2);
    EXPECT_EQ(title->textureSize(), TextRenderer::get().measure("You win!", 32, false, 0));
    EXPECT_LE(caption->textureSize().x, 80.f) << "fitted to its rectangle already";

    panel.setActive(true);
    frame();
    EXPECT_EQ(store.creates + store.updates, 2) << "shown: the textures made at the start are drawn";
    ASSERT_EQ(overlayList().quads.size(), 2u);
    EXPECT_EQ(overlayList().quads[0].texture, title->textureId());
    setTextures(nullptr);
}

// A text the game will set later (a hint) is fitted and its glyphs drawn when the scene starts, so
// the frame that shows it draws none; a text nobody announced still shows, drawing its own.
TEST_F(Labels, AnExpectedTextIsFittedAndItsGlyphsDrawnWhenTheSceneStarts) {
    Label* notice = rect("Notice", {0, 0}, {300, 40}).addComponent<Label>();
    notice->shrinkToFit = true;
    const std::string hint = "Qwixotic jumps vex grumpy zebras: 97% \u00d7 4";
    notice->expectText(hint);
    ui().sceneStarted(activeScene());

    const size_t before = TextRenderer::get().glyphsDrawn();
    notice->setText(hint);
    frame();
    EXPECT_EQ(TextRenderer::get().glyphsDrawn(), before) << "made ready at the start";
    EXPECT_GT(notice->textureSize().x, 0.f);
    EXPECT_LE(notice->textureSize().x, 300.f) << "fitted";

    notice->setText("Unannounced and longer: the five boxing wizards jump quickly over the lazy dog");
    frame();
    EXPECT_GT(TextRenderer::get().glyphsDrawn(), before);
    EXPECT_LE(notice->textureSize().x, 300.f);
}

// Each expected text is drawn into a texture of its own when the scene starts; setting it, or going
// back to the text it replaced, uploads nothing, and it looks as the same text set on a new label.
TEST_F(Labels, AnExpectedTextIsShownFromATextureMadeWhenTheSceneStarts) {
    CountingStore store;
    setTextures(&store);
    Label* notice = rect("Notice", {0, 0}, {300, 40}).addComponent<Label>();
    notice->shrinkToFit = true;
    notice->setText("Ready?");
    const std::string first = "Push the white ball into the glowing orb, then jump the pit";
    const std::string second = "A key opens the door";
    notice->expectText(first);
    notice->expectText(second);
    ui().sceneStarted(activeScene());
    const int made = store.creates + store.updates;
    EXPECT_EQ(store.creates, 3);

    for (const std::string& t : {first, second, std::string("Ready?"), first}) {
        notice->setText(t);
        frame();
        EXPECT_EQ(store.creates + store.updates, made) << t;
    }
    Label* plain = rect("Plain", {0, 100}, {300, 40}).addComponent<Label>();
    plain->shrinkToFit = true;
    plain->setText(first);
    frame();
    EXPECT_EQ(notice->textureSize(), plain->textureSize());
    EXPECT_NE(notice->textureId(), plain->textureId());

    notice->setText("Not announced");
    frame();
    EXPECT_GT(store.creates + store.updates, made + 1) << "drawn when set";
    setTextures(nullptr);
}

TEST_F(Labels, AlignmentPlacesTheTextBlockInTheRectangle) {
    struct Case {
        TextAlign align;
        float x, y;  // of the text block, given its size w×h, in a 400×200 rectangle at (440, 260)
        float fx, fy;
    };
    const Case cases[] = {
        {TextAlign::UpperLeft, 440, 260, 0, 0},
        {TextAlign::MiddleCenter, 640, 360, -0.5f, -0.5f},
        {TextAlign::LowerRight, 840, 460, -1, -1},
    };
    Label* label = rect("L", {0, 0}, {400, 200}).addComponent<Label>();
    label->setText("Hi");
    for (const Case& c : cases) {
        label->alignment = c.align;
        frame();
        ASSERT_EQ(overlayList().quads.size(), 1u);
        const PixelRect& q = overlayList().quads[0].rect;
        EXPECT_NEAR(q.x, c.x + c.fx * q.w, 0.51f);
        EXPECT_NEAR(q.y, c.y + c.fy * q.h, 0.51f);
    }
}

TEST_F(Labels, ShadowAndWrapping) {
    Label* label = rect("L", {0, 0}, {120, 300}).addComponent<Label>();
    label->setText("one two three four five");
    label->shadow = true;
    label->wrap = true;
    frame();
    ASSERT_EQ(overlayList().quads.size(), 2u);
    const DrawQuad& shade = overlayList().quads[0];
    const DrawQuad& text = overlayList().quads[1];
    EXPECT_EQ(shade.color, label->shadowColor);
    EXPECT_EQ(shade.rect.x, text.rect.x + 2.f);  // (2, -2) units: right and down
    EXPECT_EQ(shade.rect.y, text.rect.y + 2.f);
    Font font(32);
    EXPECT_LE(label->textureSize().x, 120.f);
    EXPECT_GT(label->textureSize().y, 2.f * static_cast<float>(TTF_FontHeight(font.f)));
}

class Images : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("ui_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "cannons");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        IMG_SavePNG(s, (dir / "cannons" / "Buyable_5.png").c_str());
        SDL_FreeSurface(s);
        setUiAssetsRoot(dir.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        UiFixture::TearDown();
    }
    std::filesystem::path dir;
};

TEST_F(Images, ASpriteGivesItsNativeSizeAndScalesWithTheObject) {
    SceneObject& o = rect("cannonImage", {0, 0}, {10, 10});
    Image* img = o.addComponent<Image>();
    img->setSprite(SpriteAsset{"cannons/Buyable_5.png"});
    img->setNativeSize();
    o.setLocalScale(Vec3(0.3f));
    EXPECT_EQ(o.getComponent<UiRect>()->size(), Vec2(37, 21));
    frame();
    ASSERT_EQ(overlayList().quads.size(), 1u);
    EXPECT_NE(overlayList().quads[0].texture, 0u);
    EXPECT_NEAR(overlayList().quads[0].rect.w, 37 * 0.3f, 1e-3f);
    EXPECT_NEAR(overlayList().quads[0].rect.h, 21 * 0.3f, 1e-3f);
}

TEST_F(Images, AFoldersNativeScaleSizesItsPicturesAndABadOneIsSaidAndIgnored) {
    struct Case {
        const char* json;
        Vec2 size;
        size_t errors;
    } cases[] = {
        {R"({"nativeScale": 2})", {74, 42}, 0},
        {R"({"nativeScale": 0.5})", {19, 11}, 0},  // 18.5 and 10.5 round away from zero
        {R"({"nativeScale": 0})", {37, 21}, 1},
        {R"({"scale": 2})", {37, 21}, 1},
        {"not json", {37, 21}, 1},
    };
    for (const Case& c : cases) {
        SpriteCache::get().clear();
        engine().log().clear();
        std::ofstream(dir / "cannons" / "sprites.json") << c.json;
        SceneObject& o = rect("cannonImage", {0, 0}, {10, 10});
        Image* img = o.addComponent<Image>();
        img->setSprite(SpriteAsset{"cannons/Buyable_5.png"});
        img->setNativeSize();
        EXPECT_EQ(o.getComponent<UiRect>()->size(), c.size) << c.json;
        EXPECT_NE(img->texture(), 0u) << c.json;
        EXPECT_EQ(engine().log().lines().size(), c.errors) << c.json;
    }
}

TEST_F(Images, PicturesReadTogetherAreWhatEachWouldBeAloneWithTheSameMessages) {
    // Enough pictures for helper threads, of different sizes, with a missing one, one that is not a
    // picture, a refused path and a repeat among them.
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10 + i, 5 + 2 * i, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10 * i, 100, 50, 255));
        const std::string name = "cannons/p" + std::to_string(i) + ".png";
        IMG_SavePNG(s, (dir / name).c_str());
        SDL_FreeSurface(s);
        paths.push_back(name);
    }
    paths.insert(paths.begin() + 3, "cannons/missing.png");
    paths.insert(paths.begin() + 5, "../outside.png");
    std::ofstream(dir / "cannons" / "bad.png") << "not a picture";
    paths.insert(paths.begin() + 8, "cannons/bad.png");
    paths.push_back("cannons/p2.png");
    SpriteCache::get().preload(paths);
    EXPECT_EQ(engine().log().lines().size(), 1u);  // the unreadable file, said as it is read
    std::vector<SpriteInfo> preloaded;
    for (const std::string& p : paths) preloaded.push_back(SpriteCache::get().sprite(p));
    EXPECT_EQ(engine().log().lines().size(), 3u);  // the missing and the refused when asked for
    std::vector<std::string> preloadedLines = engine().log().lines();
    std::sort(preloadedLines.begin(), preloadedLines.end());

    SpriteCache::get().clear();
    engine().log().clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        const SpriteInfo& alone = SpriteCache::get().sprite(paths[i]);
        EXPECT_EQ(alone.width, preloaded[i].width) << paths[i];
        EXPECT_EQ(alone.height, preloaded[i].height) << paths[i];
        EXPECT_EQ(alone.texture != 0, preloaded[i].texture != 0) << paths[i];
    }
    EXPECT_EQ(preloaded[0].width, 10);
    EXPECT_EQ(preloaded[14].width, 21);  // p11
    EXPECT_EQ(preloaded[14].height, 27);
    EXPECT_EQ(preloaded[8].texture, 0u);  // not a picture
    std::vector<std::string> aloneLines = engine().log().lines();
    std::sort(aloneLines.begin(), aloneLines.end());
    EXPECT_EQ(aloneLines, preloadedLines);
}

TEST_F(Images, APathOutsideTheAssetsIsRefusedAndDrawsAPlainRectangle) {
    Image* img = rect("Bad", {0, 0}, {50, 50}).addComponent<Image>();
    for (const char* path : {"../outside.png", "/etc/passwd", "cannons/../../outside.png"}) {
        img->setSprite(SpriteAsset{path});
        EXPECT_EQ(img->texture(), 0u) << path;
    }
    img->setSprite(SpriteAsset{"cannons/missing.png"});
    EXPECT_EQ(img->texture(), 0u);
    frame();
    ASSERT_EQ(overlayList().quads.size(), 1u);
    EXPECT_EQ(overlayList().quads[0].texture, 0u);
    EXPECT_EQ(engine().log().lines().size(), 4u);
}

TEST_F(Images, RoundedCornersAreNineQuadsCoveringTheRectangle) {
    Image* img = rect("Pill", {0, 0}, {200, 80}).addComponent<Image>();
    img->cornerRadius = 16;
    frame();
    const auto& quads = overlayList().quads;
    ASSERT_EQ(quads.size(), 9u);
    float area = 0;
    for (auto& q : quads) area += q.rect.w * q.rect.h;
    EXPECT_FLOAT_EQ(area, 200.f * 80.f);
    EXPECT_NE(quads[0].texture, 0u);   // a corner
    EXPECT_EQ(quads[4].texture, 0u);   // the plain middle
    expectRect(quads[0].rect, {540, 320, 16, 16});
}

using Sliders = UiFixture;

TEST_F(Sliders, ValuesClampAndTheFillFollows) {
    SceneObject& bar = rect("HealthBar", {0, 0}, {200, 20});
    SceneObject& fill = rect("Fill", {0, 0}, {0, 0}, &bar);
    auto* fr = fill.getComponent<UiRect>();
    fr->anchorMin = Vec2(0.f);
    fr->anchorMax = Vec2(1.f);
    fill.addComponent<Image>();
    Slider* slider = bar.addComponent<Slider>();
    slider->fillRect = fill.ref();

    struct Case {
        float set;
        float value;
        float fraction;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.7f, 0.7f, 0.7f}, {-1.f, 0.f, 0.f}, {2.f, 1.f, 1.f},
        {std::nanf(""), 0.f, 0.f},  // a 0/0 health fraction
        {inf, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.value) << c.set;
        frame();
        EXPECT_FLOAT_EQ(fr->anchorMax.x, c.fraction);
        const auto& quads = overlayList().quads;  // an empty fill draws nothing
        EXPECT_NEAR(quads.empty() ? 0.f : quads[0].rect.w, 200.f * c.fraction, 1e-3f);
    }
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->setValue(15);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

}  // namespace
